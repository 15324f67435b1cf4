#pragma once
// Loading by resource path: the part of a project path after the first "Resources/", without
// extension ("Prefabs/DelayManager"). Results are the asset database's single live instances.
// Type filter: a template counts as a GameObject, and a component class finds the template
// root's first component of that class; anything else matches by class (Object matches all).
// Absent or of another type gives none without a log line (callers say what was missing);
// an unsafe path is refused with one error line.
// Asynchronous loads complete in the routine phase of a later frame than the call, never
// inside it (the load itself happens then, through the main-thread queue).
// Unload releases an asset from the cache; UnloadUnusedAssets destroys what was released
// (see AssetDatabase.h): everything else stays loaded for the run. Main thread only.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/ClassInfo.h"
#include "engine/core/Task.h"

namespace engine {

class ResourceStore {
public:
    Object* Load(std::string_view resourcePath, const ClassInfo& type);
    template <class T>
    T* Load(std::string_view resourcePath) {
        return static_cast<T*>(Load(resourcePath, T::StaticClass()));
    }

    // The result pointer is valid when the waiter resumes unless the asset was unloaded and
    // destroyed in between; hold it as a Ref beyond that.
    Task<Object*> LoadAsync(std::string_view resourcePath, const ClassInfo& type);
    // The callback runs in the routine phase of a later frame, with the result or null.
    void LoadAsync(std::string_view resourcePath, const ClassInfo& type, std::function<void(Object*)> completed);

    // False (with an error line) for anything that is not a loaded asset.
    bool Unload(Object* asset);
    // Returns how many released assets were destroyed (at the frame's flush point).
    int UnloadUnusedAssets();

    // The packaged read-only data folder: <content>/Data.
    std::filesystem::path DataFolder() const;
    bool DataFileExists(std::string_view name) const;
    // The whole file as UTF-8 with a leading byte order mark dropped; none when missing.
    std::optional<std::string> ReadDataFile(std::string_view name) const;

private:
    static void CompleteLater(long frame, std::string path, const ClassInfo* type, std::function<void(Object*)> completed);
};

}  // namespace engine
