#pragma once
// A game on content written by the test, whose save folder outlives its runtime: Start() runs
// the game on the content written so far (GUID map generated, the locations settings given to
// the GameManager when they exist), Restart() ends the run the way the executable does
// (pause, then quit) and starts the next one on the same save. Level templates carry a camera
// with the two presets, a spawn root and any number of plain objects; locations are lists of
// level entries. Unclaimed error lines fail the test.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/AssetDatabase.h"
#include "engine/content/GuidMap.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "framework/statistics/StatisticsManager.h"
#include "game/levels/CommonLevelsManager.h"
#include "tests/support/CapturingAnalytics.h"
#include "tests/support/LogCheck.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestGameManager.h"

class LevelsFixture : public ::testing::Test {
private:
    // Declared first: the runtime closes its save files before the folders go.
    TempDir _saveFolder{"game-levels-save"};
    TempDir _contentFolder{"game-levels-content"};
    LogCheck _log;

protected:
    using json = nlohmann::json;
    static constexpr const char* SettingsPath = "Assets/Settings/Locations.asset";

    void TearDown() override { _log.FailOnUnclaimedErrors(); }

    static std::string GuidFor(const std::string& projectPath) {
        char text[33];
        std::snprintf(text, sizeof text, "%016zx%016zx", std::hash<std::string>{}(projectPath), std::hash<std::string>{}(projectPath + "#"));
        return text;
    }
    static std::string TemplatePath(const std::string& name) { return "Assets/Resources/Levels/" + name + ".prefab"; }

    void WriteContent(const std::string& projectPath, json content) {
        if (content.is_object() && !content.contains("guid")) content["guid"] = GuidFor(projectPath);
        const std::filesystem::path file = _contentFolder.Path() / projectPath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content.dump(2);
    }

    // The root carries `levelClass` with `fields` (references to "controller", "camera" and
    // "spawn" resolve inside the template).
    void WriteLevelTemplate(const std::string& name, json fields = json::object(), int plainObjects = 0,
                            const std::string& levelClass = "Level") {
        json children = json::array();
        children.push_back({{"name", "LevelCamera"},
                            {"components",
                             {{{"class", "Camera"}, {"id", "camera"}},
                              {{"class", "CameraController"},
                               {"id", "controller"},
                               {"fields",
                                {{"cameraInfos", {{{"Type", "Default"}}, {{"Type", "PlayerKilledCamera"}}}},
                                 {"currentCamera", {{"ref", "camera"}}}}}}}}});
        children.push_back({{"name", "SpawnObjects"}, {"components", {{{"class", "Transform"}, {"id", "spawn"}}}}});
        for (int i = 0; i < plainObjects; ++i) {
            children.push_back({{"name", "Obstacle_" + std::to_string(i)},
                                {"components", {{{"class", "Transform"}, {"fields", {{"localPosition", {{"x", i}, {"y", 0}, {"z", 1}}}}}}}}});
        }
        json level = {{"class", levelClass}};
        if (levelClass == "Level" || levelClass == "CommonLevel") {
            fields.emplace("_cameraController", json{{"ref", "controller"}});
            fields.emplace("_spawnObjectsRoot", json{{"ref", "spawn"}});
        }
        if (!fields.empty()) level["fields"] = fields;
        WriteContent(TemplatePath(name), {{"root", {{"name", name}, {"components", {level}}, {"children", children}}}});
    }
    // A level entry whose template is TemplatePath(templateName); an empty name gives no link.
    static json LevelEntry(const std::string& name, const std::string& templateName, const std::string& type = "Normal") {
        json entry = {{"Name", name}, {"Type", type}};
        if (!templateName.empty()) entry["LevelPrefabAsset"] = {{"AssetGuid", GuidFor(TemplatePath(templateName))}};
        return entry;
    }
    // A location whose levels each have their own template named after the level.
    json Location(const std::string& name, const std::vector<std::string>& levels, json look = json::object()) {
        json entries = json::array();
        for (const std::string& level : levels) {
            WriteLevelTemplate(level);
            entries.push_back(LevelEntry(level, level));
        }
        json location = {{"LocationName", name}, {"LevelInfos", entries}};
        location.update(look);
        return location;
    }
    void WriteSettings(json tutorial, json main, json more = json::object()) {
        json fields = {{"_tutorialLocationInfos", tutorial}, {"_locationInfos", main}};
        fields.update(more);
        WriteContent(SettingsPath, {{"class", "CommonLocationsSettings"}, {"fields", fields}});
    }

    void Start() {
        const std::filesystem::path content = _contentFolder.Path();
        if (!std::filesystem::exists(content / "BuildSettings.json")) {
            WriteContent("Assets/Scenes/Empty.scene", {{"objects", json::array()}});
            std::ofstream(content / "BuildSettings.json") << R"({"scenes": ["Assets/Scenes/Empty.scene"]})";
        }
        engine::WriteGuidMap(content);
        if (!extraGuidMapLines.empty()) std::ofstream(engine::GuidMapFile(content), std::ios::app) << extraGuidMapLines;
        clock = std::make_shared<engine::ManualClock>();
        runtime.emplace(engine::RuntimeOptions{.clock = clock, .dataDir = _saveFolder.Path(), .contentDir = content});
        runtime->GetLog().AddSink(_log.Capture());
        engine::InstallContent(*runtime);
        std::vector<engine::Asset*> configs{testsupport::CapturingAnalyticsConfig({InMask, OutsideMask})};
        if (std::filesystem::exists(content / SettingsPath))
            configs.push_back(dynamic_cast<engine::Asset*>(runtime->Service<engine::AssetDatabase>().LoadProjectPath(SettingsPath)));
        testsupport::MakeGameManager(configs);
        // The first frame only sets the clocks' origin; game time runs from the next one.
        Frame();
    }
    // The executable's end of a run: pause (data savers save), quit; then the next run. Without
    // the pause the run ends as a killed process would.
    void Restart(bool pauseFirst = true) {
        if (pauseFirst) runtime->NotifyPause(true);
        runtime->NotifyQuit();
        _log.FailOnUnclaimedErrors();
        _log.Capture()->Clear();
        runtime.reset();
        Start();
    }

    void Frame(double dt = 0.02) {
        clock->Advance(dt);
        runtime->RunFrame();
    }
    void Frames(int count, double dt = 0.02) {
        for (int i = 0; i < count; ++i) Frame(dt);
    }

    CommonLevelsManager& Levels() { return *CommonLevelsManager::Instance(); }
    StatisticsManager& Statistics() { return StatisticsManager::Instance(); }
    // Builds the saved place synchronously; the result of the build.
    bool Build(std::optional<CommonCreateLevelInfo> request = std::nullopt) {
        engine::Task<bool> build = Levels().CreateLevel(std::move(request));
        EXPECT_TRUE(build.IsCompleted()) << "a synchronous build completes before it returns";
        return build.Result();
    }
    // Builds the saved place, starts it, plays `seconds` (reported with the fraction dropped)
    // and finishes it.
    void Play(bool win, double seconds = 1) {
        ASSERT_TRUE(Build());
        Levels().StartLevel();
        Frames(static_cast<int>(seconds / 0.02 + 0.5));
        Levels().CurrentLevel()->FinishLevel(win);
    }

    // The registry's analytics: one adapter inside the game's custom-events mask, one outside.
    static constexpr AnalyticsType InMask = AnalyticsType::Appmetrica;
    static constexpr AnalyticsType OutsideMask = AnalyticsType::Firebase;
    // The sends of `kind` ("event", "flush") that the adapter of `adapter` got in this run.
    std::vector<testsupport::CapturedSend> Got(AnalyticsType adapter, const std::string& kind = "event") {
        std::vector<testsupport::CapturedSend> got;
        for (const auto& send : testsupport::Captured())
            if (send.adapter == adapter && send.kind == kind) got.push_back(send);
        return got;
    }
    std::vector<testsupport::CapturedSend> Sent() { return Got(InMask); }
    // The events named `name` sent in this run.
    std::vector<testsupport::CapturedSend> SentNamed(const std::string& name) {
        std::vector<testsupport::CapturedSend> named;
        for (const auto& event : Sent())
            if (event.name == name) named.push_back(event);
        return named;
    }

    void ExpectErrors(int count, std::string_view fragment = {}) { _log.Expect(engine::LogLevel::Error, count, fragment); }
    void ExpectLog(engine::LogLevel level, int count, std::string_view fragment = {}) { _log.Expect(level, count, fragment); }
    std::shared_ptr<engine::LogCapture> Log() const { return _log.Capture(); }
    const std::filesystem::path& ContentFolder() const { return _contentFolder.Path(); }

    std::shared_ptr<engine::ManualClock> clock;
    std::optional<engine::Runtime> runtime;
    // Appended to the generated GUID map: entries for files the content does not have.
    std::string extraGuidMapLines;
};
