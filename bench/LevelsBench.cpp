// Cost of moving from one level to the next: destroying the current level and building the
// next one from its 500-object template (target: at most 3 ms), measured as one build followed
// by the frame whose flush destroys the old level and unloads its template. Two templates take
// turns, so every build loads a template that the previous build let go of, as moving through
// a location does. "grouped" templates are shaped like the shipped ones (floor, a walls group,
// obstacle groups of 25); "flat" ones hang every object under the root, the worst case for
// destroying one object's children one by one.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/GuidMap.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "framework/assets/GuidMapper.h"
#include "game/levels/CommonLevelsManager.h"

namespace {

using json = nlohmann::json;

// Writes a small content tree to a temporary directory and deletes it on destruction, so an
// instance must outlive whatever reads from Root(). The files refer to each other by guid: the
// scene names the steps and locations assets, and the locations asset names the two level
// templates.
class Content {
public:
    Content(int objects, bool grouped) {
        // The process id keeps concurrent runs apart, but two instances alive in one process would
        // share the directory, and the second would wipe the first.
        _root = std::filesystem::temp_directory_path() / ("levels-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_root);
        Write("Assets/Resources/Levels/First.prefab", Template("First", objects, grouped, "10000000000000000000000000000001"));
        Write("Assets/Resources/Levels/Second.prefab", Template("Second", objects, grouped, "10000000000000000000000000000002"));
        json levels = json::array();
        for (const char* name : {"First", "Second"}) {
            // These must equal the guids given to Template above, since the level entry finds its
            // prefab only through them.
            const std::string guid = std::string(name) == "First" ? "10000000000000000000000000000001" : "10000000000000000000000000000002";
            levels.push_back({{"Name", name}, {"LevelPrefabAsset", {{"AssetGuid", guid}}}});
        }
        Write("Assets/Settings/Locations.asset",
              {{"guid", "20000000000000000000000000000001"},
               {"class", "CommonLocationsSettings"},
               {"fields", {{"_locationInfos", {{{"LocationName", "Only"}, {"LevelInfos", levels}}}}}}});
        Write("Assets/Settings/Step.asset",
              {{"guid", "20000000000000000000000000000002"}, {"class", "GameLoading.DummyGameInitializeEntity"}, {"fields", {{"_name", "Nothing"}}}});
        Write("Assets/Settings/Steps.asset", {{"guid", "20000000000000000000000000000003"},
                                              {"class", "GameLoading.GameInitializeSettings"},
                                              {"fields", {{"InitializeEntities", {{{"guid", "20000000000000000000000000000002"}}}}}}});
        Write("Assets/Scenes/Main.scene",
              {{"guid", "20000000000000000000000000000004"},
               {"objects",
                {{{"name", "GameManager"},
                  {"components",
                   {{{"class", "GameManager"},
                     {"fields",
                      {{"_initializeSettings", {{{"guid", "20000000000000000000000000000003"}}}},
                       {"_gameConfigs", {{{"guid", "20000000000000000000000000000001"}}}}}}}}}}}}});
        // The scene's position in this list is its build index, so Main is the scene that
        // LoadScene(0) opens.
        std::ofstream(_root / "BuildSettings.json") << R"({"scenes": ["Assets/Scenes/Main.scene"]})";
        // Comes last because it is given only the root directory, so the assets have to be on disk
        // by now.
        engine::WriteGuidMap(_root);
    }
    ~Content() {
        // The error_code overload reports a failed removal instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }
    const std::filesystem::path& Root() const { return _root; }

private:
    // A level with a camera and `objects` objects in all, the root included.
    static json Template(const std::string& name, int objects, bool grouped, const std::string& guid) {
        json children = json::array();
        children.push_back({{"name", "LevelCamera"},
                            {"components",
                             {{{"class", "Camera"}, {"id", "camera"}},
                              {{"class", "CameraController"},
                               {"id", "controller"},
                               {"fields", {{"cameraInfos", {{{"Type", "Default"}}, {{"Type", "PlayerKilledCamera"}}}},
                                           {"currentCamera", {{"ref", "camera"}}}}}}}}});
        // Lays objects out in rows of 20 by integer division: i = 45 lands at x = 5, z = 2.
        auto plain = [](const std::string& objectName, int i) {
            return json{{"name", objectName},
                        {"components", {{{"class", "Transform"}, {"fields", {{"localPosition", {{"x", i % 20}, {"y", 0}, {"z", i / 20}}}}}}}}};
        };
        // The root and the camera are already counted, so 500 objects leave 498 to make here.
        int made = 2;
        json* group = nullptr;
        while (made < objects) {
            // A group counts as an object too. For 500, 19 full groups take 19 * 26 = 494 of the
            // 498, and a last group with 3 obstacles takes the other 4.
            if (grouped && (group == nullptr || (*group)["children"].size() == 25)) {
                children.push_back(plain("Group_" + std::to_string(made), made));
                children.back()["children"] = json::array();
                // Growing the children array may move its elements, so this pointer holds only
                // until the next push to it; in grouped mode that happens only when a new group
                // replaces it.
                group = &children.back();
                ++made;
                continue;
            }
            (grouped ? (*group)["children"] : children).push_back(plain("Obstacle_" + std::to_string(made), made));
            ++made;
        }
        return {{"guid", guid},
                {"root",
                 {{"name", name},
                  {"components", {{{"class", "Level"}, {"fields", {{"_cameraController", {{"ref", "controller"}}}}}}}},
                  {"children", children}}}};
    }
    // The temporary stream closes at the end of its statement, so each file is complete when the
    // call returns.
    void Write(const std::string& path, const json& content) {
        std::filesystem::create_directories((_root / path).parent_path());
        std::ofstream(_root / path) << content.dump();
    }

    std::filesystem::path _root;
};

void BM_DestroyLevelAndBuildNextFromTemplate(benchmark::State& state) {
    // Declared before the runtime, and so destroyed after it: the directory stays in place for the
    // runtime's whole life.
    const Content content(static_cast<int>(state.range(0)), state.range(1) != 0);
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Runtime runtime(engine::RuntimeOptions{.clock = clock, .contentDir = content.Root()});
    engine::InstallContent(runtime);
    Quenlow::ResourcesFramework::GuidMapper::RuntimeInitialize();
    runtime.Scenes().LoadScene(0);
    runtime.RunFrame();
    CommonLevelsManager& levels = *CommonLevelsManager::Instance();
    CommonLocationInfo& location = levels.CurrentLocationsSettings()->LocationInfos()[0];
    int turn = 0;
    auto build = [&] {
        CommonCreateLevelInfo request = CommonCreateLevelInfo::Default();
        request.LocationInfo = &location;
        // The counter carries over between calls, so builds go First, Second, First and so on,
        // never the same level twice in a row.
        request.LevelInfo = &location.LevelInfos[static_cast<std::size_t>(turn++ % 2)];
        engine::Task<bool> built = levels.CreateLevel(request);
        // Nothing here waits for the task, so it has to be complete when CreateLevel returns; the
        // result is read only if it is.
        if (!built.IsCompleted() || !built.Result()) state.SkipWithError("a level was not built");
        clock->Advance(0.02);
        runtime.RunFrame();
    };
    // Untimed, so that the first measured build already has a level to replace; it leaves First
    // standing and timing starts with Second.
    build();
    for (auto _ : state) build();
    state.SetItemsProcessed(state.iterations());
}
// The second argument picks the template shape: 1 is grouped, 0 is flat, both with 500 objects.
BENCHMARK(BM_DestroyLevelAndBuildNextFromTemplate)
    ->ArgNames({"objects", "grouped"})
    ->Args({500, 1})
    ->Args({500, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
