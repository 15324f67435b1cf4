// Content files as the content loader reads them. An input is a bundle of files, each
// introduced by a line "=== <project path>" and holding the bytes up to the next such line:
//
//   === BuildSettings.json
//   {"scenes": ["Assets/Scenes/A.scene"]}
//   === Assets/Scenes/A.scene
//   {"guid": "...", "objects": [...]}
//
// so that references between files (GUIDs of assets and templates, text assets with their
// .meta sidecars, the build list, PhysicsSettings.json) are reached as well as each file on its
// own. Bytes before the first header are ignored. The files are written into a fresh content
// folder, installed as the game installs its content, and then every indexed file is loaded:
// each scene into a scene of its own, each template, asset and text asset through the asset
// database (templates are also copied with Instantiate), and those under "Resources/" once more
// through the resource store. No frame runs: what is fuzzed is reading and waking, not play.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentFile.h"
#include "engine/content/Instantiate.h"
#include "engine/content/ResourceStore.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr std::string_view Header = "=== ";
// More files add no reader the first few don't reach, only time per input.
constexpr std::size_t MaxFiles = 24;
constexpr std::size_t MaxPathBytes = 160;

struct BundleFile {
    std::string_view path;
    std::string_view bytes;
};

std::vector<BundleFile> SplitBundle(std::string_view input) {
    std::vector<std::size_t> headers;
    for (std::size_t line = 0; line < input.size();) {
        if (input.substr(line).starts_with(Header)) headers.push_back(line);
        line = input.find('\n', line);
        if (line != std::string_view::npos) ++line;
    }
    std::vector<BundleFile> files;
    for (std::size_t i = 0; i < headers.size() && i < MaxFiles; ++i) {
        const std::size_t end = i + 1 < headers.size() ? headers[i + 1] : input.size();
        const std::size_t pathStart = headers[i] + Header.size();
        const std::size_t pathEnd = std::min(input.find('\n', pathStart), end);
        std::string_view path = input.substr(pathStart, pathEnd - pathStart);
        if (path.ends_with('\r')) path.remove_suffix(1);
        const std::size_t bytesStart = std::min(pathEnd + 1, end);
        files.push_back({path, input.substr(bytesStart, end - bytesStart)});
    }
    return files;
}

// Only plain relative names are written, so that no input can reach outside the scratch
// folder or make two spellings of one file: the content root's own checks (no "..", no
// absolute path, no NUL or backslash) plus printable ASCII without empty or "." parts.
bool IsWritablePath(std::string_view path) {
    if (path.empty() || path.size() > MaxPathBytes || !engine::ContentPathProblem(path).empty()) return false;
    std::size_t partStart = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            const std::string_view part = path.substr(partStart, i - partStart);
            if (part.empty() || part == "." || part == "..") return false;
            partStart = i + 1;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(path[i]);
        if (c < 0x20 || c > 0x7e) return false;
    }
    return true;
}

void LoadEverything(engine::Runtime& runtime) {
    auto& database = runtime.Service<engine::AssetDatabase>();
    // Copied: loading may report, nest and look entries up again.
    const std::vector<engine::ContentEntry> entries = database.Index().Entries();
    for (const engine::ContentEntry& entry : entries) {
        if (entry.kind == engine::ContentKind::Scene) {
            if (engine::Scene* scene = runtime.Scenes().CreateScene(entry.projectPath))
                engine::LoadSceneFile(entry.projectPath, *scene);
            continue;
        }
        engine::Object* object = database.LoadGuid(entry.guid);
        if (entry.kind == engine::ContentKind::Template)
            if (const auto* root = dynamic_cast<const engine::GameObject*>(object)) engine::Instantiate(*root);
        if (!entry.resourcePath.empty())
            runtime.Service<engine::ResourceStore>().Load(entry.resourcePath, engine::Object::StaticClass());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > fuzz::MaxInputBytes) return -1;
    fuzz::FuzzRuntime fuzzRuntime;
    for (const BundleFile& file : SplitBundle(fuzz::AsText(data, size)))
        if (IsWritablePath(file.path)) fuzz::WriteFile(fuzzRuntime.ContentDir() / std::string(file.path), file.bytes);
    engine::Runtime& runtime = fuzzRuntime.Get();
    engine::InstallContent(runtime);
    LoadEverything(runtime);
    return 0;
}
