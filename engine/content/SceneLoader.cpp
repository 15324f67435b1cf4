/*
 * Loads scene files into live objects and prepares a runtime's content at start-up. InstallContent
 * registers LoadSceneFile as the scene loader, builds the asset index, runs the registered steps
 * and then reads the build list. LoadSceneFile separates reading from waking: ReadSceneFile
 * returns inert roots held by Ref, and only then are they brought to life one after another. The
 * install steps sit in one process-wide list, so a step must be registered before InstallContent
 * runs to take part.
 */
#include "engine/content/SceneLoader.h"

#include <optional>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentFile.h"
#include "engine/content/ObjectTreeReader.h"
#include "engine/core/Runtime.h"
#include "engine/text/Excerpt.h"

namespace engine {

namespace {

constexpr const char* BuildSettingsFile = "BuildSettings.json";

// The scene's roots, built inert with their fields read; none when the file can't be used.
std::optional<std::vector<Ref<GameObject>>> ReadSceneFile(const std::string& scenePath) {
    if (!CheckContentPath(scenePath, "scene path")) return std::nullopt;
    AssetDatabase& database = Runtime::Current().Service<AssetDatabase>();
    const ContentEntry* entry = database.Index().FindPath(scenePath);
    // Three cases end here: no such file gives "not found", an indexed file of another kind gives
    // "not a scene", and a file on disk without an index entry adds no line of its own.
    if (entry == nullptr || entry->kind != ContentKind::Scene) {
        std::error_code error;
        // A file that exists but is not indexed was reported by the scan already.
        if (!std::filesystem::exists(database.ContentDir() / scenePath, error)) LogError("Scene file not found: " + scenePath);
        else if (entry != nullptr) LogError(scenePath + ": not a scene");
        return std::nullopt;
    }
    const auto json = database.ReadJson(scenePath);
    if (!json) return std::nullopt;
    ObjectTreeReader reader(scenePath);
    for (auto it = json->begin(); it != json->end(); ++it)
        if (it.key() != "guid" && it.key() != "objects") reader.ErrorAt(it.key().empty() ? "\"\"" : it.key(), "unknown field");
    std::vector<Ref<GameObject>> roots;
    if (const auto objects = json->find("objects"); objects != json->end()) {
        if (objects->is_array()) {
            // A root that Build refuses is left out and the others still load, so positions in
            // `roots` can differ from those in the file.
            for (std::size_t i = 0; i < objects->size(); ++i)
                if (GameObject* root = reader.Build((*objects)[i], "objects[" + std::to_string(i) + "]", "GameObject"))
                    roots.emplace_back(root);
        } else {
            reader.ErrorAt("objects", "expected a list");
        }
    }
    // Has to follow the last Build, so that ids in later roots are known, and to precede the
    // return, because the reader's queue points into `json`.
    reader.ReadFields();
    return roots;
}

}  // namespace

bool LoadSceneFile(const std::string& scenePath, Scene& scene) {
    std::optional<std::vector<Ref<GameObject>>> roots;
    // Only reading is guarded. Roots are brought to life outside the try block, so an exception
    // from there is not reported as a file fault.
    try {
        roots = ReadSceneFile(scenePath);
    } catch (const std::exception& error) {
        // Fields catch their own; this is for the file's structure, so that no content ends the game.
        LogError(scenePath + ": " + ExceptionText(error) + "; the scene is not loaded");
        return false;
    }
    // The reason was logged where it was found.
    if (!roots) return false;
    for (const Ref<GameObject>& handle : *roots) {
        // An earlier root's Awake may have destroyed a later one.
        if (GameObject* root = handle.Get()) root->BringToLife(&scene, nullptr);
    }
    return true;
}

namespace {
std::vector<ContentInstallStep>& InstallSteps() {
    // A function-local static is constructed on first use, so registrars in other source files can
    // add steps during static initialisation, in whatever order those files are initialised.
    static std::vector<ContentInstallStep> steps;
    return steps;
}
}  // namespace

bool RegisterContentInstallStep(ContentInstallStep step) {
    InstallSteps().push_back(step);
    // The constant result lets the initialiser of a static variable make the call.
    return true;
}

bool InstallContent(Runtime& runtime) {
    SceneManager& scenes = runtime.Scenes();
    // Comes before every early return, so scenes can still be loaded by path when the build
    // settings are unusable.
    scenes.SetLoader(&LoadSceneFile);
    AssetDatabase& database = runtime.Service<AssetDatabase>();
    // Called for its effect alone: the first use builds the index, ahead of the steps.
    database.Index();
    for (ContentInstallStep step : InstallSteps()) step(runtime);
    const std::filesystem::path file = database.ContentDir() / BuildSettingsFile;
    const auto text = ReadWholeFile(file);
    if (!text) {
        LogError(std::string(BuildSettingsFile) + ": can't be read (looked for " + file.string() + ")");
        return false;
    }
    const auto json = ParseContentJson(*text, BuildSettingsFile);
    if (!json) return false;
    const auto list = json->find("scenes");
    if (list == json->end() || !list->is_array()) {
        LogError(std::string(BuildSettingsFile) + ": field 'scenes': " + (list == json->end() ? "missing" : "expected a list"));
        return false;
    }
    // From here on a fault only clears `ok`. The remaining entries are still checked, and whatever
    // list results is installed.
    bool ok = !list->empty();
    if (!ok) LogError(std::string(BuildSettingsFile) + ": field 'scenes': the list is empty");
    std::vector<std::string> paths;
    // For ["A.scene", 5, "C.scene"] the list becomes "A.scene", "", "C.scene", and the last keeps
    // build index 2.
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& item = (*list)[i];
        const std::string where = std::string(BuildSettingsFile) + ": field 'scenes[" + std::to_string(i) + "]': ";
        // A bad entry keeps its place, so the build indices of the others stay right.
        std::string path = item.is_string() ? item.get<std::string>() : std::string();
        if (!item.is_string()) {
            LogError(where + "expected a string");
            ok = false;
        } else if (const std::string problem = ContentPathProblem(path); !problem.empty()) {
            LogError(where + "refused scene path '" + PrintablePath(path) + "': " + problem);
            // A refused path is blanked so that it never reaches the SceneManager, while a
            // well-formed path without a scene file keeps its text.
            path.clear();
            ok = false;
        } else if (const ContentEntry* entry = database.Index().FindPath(path); entry == nullptr || entry->kind != ContentKind::Scene) {
            LogError(where + "no usable scene file " + path);
            ok = false;
        }
        paths.push_back(std::move(path));
    }
    // Unknown keys are logged but leave the result unchanged.
    for (auto it = json->begin(); it != json->end(); ++it)
        if (it.key() != "scenes") LogError(std::string(BuildSettingsFile) + ": field '" + it.key() + "': unknown field");
    scenes.SetBuildList(std::move(paths));
    return ok;
}

}  // namespace engine
