/*
 * Writes the JSON content that a start-up test runs on: step assets, lists that refer to them, and
 * the loading and main scenes that refer to the lists. Data flows by project path: Step and
 * StepList return the path they wrote, and the next builder turns it into a GUID reference. A test
 * builds steps first, then lists, scenes and the build list, and installs the content before it
 * loads a scene. Scene positions in the build list must agree with the index that the loading
 * scene opens next.
 */
#pragma once
// Builders for start-up content in a test's content folder: step assets, step lists and the
// two scenes with their entry points.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/GuidMap.h"
#include "tests/support/RuntimeFixture.h"

class StartupFixture : public RuntimeFixture {
protected:
    using json = nlohmann::json;

    // A DummyGameInitializeEntity step; returns its project path.
    std::string Step(const std::string& name, float weight = 1, int delayMs = -1, std::vector<std::string> awaits = {}) {
        // The name is both the file name and the logged step name, so a second step of the same
        // name in one test would overwrite the first. With the default delay of -1 a step is
        // logged with a time of 0.
        const std::string path = "Assets/Steps/" + name + ".asset";
        // An explicit array, because a default json value is null and would stay null when nothing
        // is pushed.
        json awaitRefs = json::array();
        for (const auto& awaited : awaits) awaitRefs.push_back(GuidRef(awaited));
        WriteContent(path, {{"class", "GameLoading.DummyGameInitializeEntity"},
                            {"fields", {{"_name", name}, {"_weight", weight}, {"_dummyDelay", delayMs}, {"_awaitEntities", awaitRefs}}}});
        return path;
    }
    std::string StepList(const std::string& name, const std::vector<std::string>& steps) {
        // Lists share the folder with the steps, so a list must not take the name of a step. The
        // order of `steps` is kept in the asset.
        const std::string path = "Assets/Steps/" + name + ".asset";
        json refs = json::array();
        for (const auto& step : steps) refs.push_back(GuidRef(step));
        WriteContent(path, {{"class", "GameLoading.GameInitializeSettings"}, {"fields", {{"InitializeEntities", refs}}}});
        return path;
    }
    // The main scene with its GameManager; `configs` are asset project paths.
    void MainScene(const std::string& stepList, bool log = true, const std::vector<std::string>& configs = {}) {
        json configRefs = json::array();
        for (const auto& config : configs) configRefs.push_back(GuidRef(config));
        json lists = json::array();
        // An empty path leaves the settings list empty instead of writing a reference to nothing.
        if (!stepList.empty()) lists.push_back(GuidRef(stepList));
        // With the screens manager, whose event system object is the interface input switch.
        WriteContent("Assets/Scenes/Main.scene",
                     {{"objects", {{{"name", "GameManager"},
                                    {"components", {{{"class", "GameManager"},
                                                     {"fields", {{"_isLogAvailable", log}, {"_initializeSettings", lists}, {"_gameConfigs", configRefs}}}}}}},
                                   {{"name", "ScreensManager"},
                                    {"components", {{{"class", "ScreensManager"}, {"fields", {{"eventSystem", LocalRef("eventSystem")}}}}}},
                                    {"children", {{{"name", "EventSystem"}, {"components", {{{"class", "EventSystem"}, {"id", "eventSystem"}}}}}}}}}}});
    }
    // The loading scene with splash, canvas, listener and entry point.
    void LoadingScene(const std::string& stepList, float splashSeconds = 1, json extraFields = json::object()) {
        // These fields refer by local id to objects written further down, so the ids "splash",
        // "canvas" and "listener" must match there. The next scene index is 1, which is the main
        // scene's place in the two-scene build list.
        json fields = {{"_isLogAvailable", true},
                       {"_initializeSettings", json::array({GuidRef(stepList)})},
                       {"_splashScreen", LocalRef("splash")},
                       {"_canvas", LocalRef("canvas")},
                       {"_currentAudioListener", LocalRef("listener")},
                       {"_nextSceneIndex", 1},
                       {"_loadingScreenAsset", {{"AssetGuid", GuidFor("Assets/Resources/Screens/CommonGameLoadingScreen.prefab")}}}};
        // Copied last, so a key in `extraFields` replaces the default of the same name, and a new
        // key such as "_loadingSpriteDatas" is added.
        for (auto it = extraFields.begin(); it != extraFields.end(); ++it) fields[it.key()] = it.value();
        WriteContent("Assets/Resources/Screens/CommonGameLoadingScreen.prefab",
                     {{"root", {{"name", "CommonGameLoadingScreen"}, {"components", {{{"class", "CommonGameLoadingScreen"}}}}}}});
        WriteContent("Assets/Scenes/Loading.scene",
                     {{"objects",
                       {{{"name", "Camera"}, {"components", {{{"class", "AudioListener"}, {"id", "listener"}}}}},
                        {{"name", "Canvas"},
                         {"id", "canvas"},
                         {"children", {{{"name", "Splash"}, {"components", {{{"class", "CommonGameSplashScreen"}, {"id", "splash"}, {"fields", {{"_duration", splashSeconds}}}}}}}}}},
                        {{"name", "LoadingGameEntryPoint"}, {"components", {{{"class", "GameLoading.LoadingGameEntryPoint"}, {"fields", fields}}}}}}}});
    }
    // A scene's place in the list is its build index. With the loading scene, Main is 1; without
    // it, Main is 0, so LoadScene(0) opens it directly.
    void BuildList(bool withLoading = true) {
        WriteText("BuildSettings.json", withLoading ? R"({"scenes": ["Assets/Scenes/Loading.scene", "Assets/Scenes/Main.scene"]})"
                                                    : R"({"scenes": ["Assets/Scenes/Main.scene"]})");
    }
    // Writes the GUID map the asset links resolve through.
    void GuidMap() { engine::WriteGuidMap(contentDir); }
};
