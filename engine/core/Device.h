#pragma once
// Facts about the machine and hand-offs to the desktop: memory size, the quality level the
// game renders at, and opening links in the user's browser or store. Links are untrusted
// content: OpenUrl accepts only http://, https://, market:// and itms-apps:// links without
// control characters or spaces, and starts the opener with an argument vector, never through
// a shell. Main thread only.
#include <functional>
#include <string>

#include "engine/core/Object.h"

namespace engine {

// Total system memory in megabytes (MemTotal of /proc/meminfo); 0 with an error line when it
// cannot be read.
int SystemMemoryMB();

// The runtime owns the instance.
struct QualitySettings {
    int level = 0;
    // Recorded only: no render pipelines exist yet, the renderer has a single path.
    Ref<Object> renderPipeline;
};

QualitySettings& CurrentQualitySettings();

bool IsAllowedUrl(const std::string& url);
// Refused links get one error line and false. Otherwise the opener runs; the default one
// starts `xdg-open url` detached and returns false with an error line when it cannot start.
bool OpenUrl(const std::string& url);
// Replaces the current runtime's opener (tests record instead of opening); an empty function
// restores the default.
void SetUrlOpener(std::function<bool(const std::string&)> opener);

}  // namespace engine
