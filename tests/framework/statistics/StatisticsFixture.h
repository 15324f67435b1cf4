#pragma once
// A runtime whose save folder outlives it, so a test can restart the game on the same save
// (Restart) and forge entries the way an edited file would hold them (Forge). Locations for
// the levels manager are built in code. Unclaimed error lines fail the test.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/save/SaveStore.h"
#include "framework/statistics/StatisticsManager.h"
#include "tests/framework/levels/TestLevels.h"
#include "tests/support/LogCheck.h"
#include "tests/support/TempDir.h"

class StatisticsFixture : public ::testing::Test {
private:
    // Declared first: the runtime closes its save files before the folder goes.
    TempDir _saveFolder{"game-statistics"};
    LogCheck _log;

protected:
    // Tags of the save format.
    static constexpr int IntTag = 2;
    static constexpr int StringTag = 6;
    static constexpr int JsonTag = 7;

    StatisticsFixture() { Start(); }
    void TearDown() override { _log.FailOnUnclaimedErrors(); }

    void Restart() {
        _log.FailOnUnclaimedErrors();
        _log.Capture()->Clear();
        runtime.reset();
        Start();
    }

    StatisticsManager& Statistics() { return StatisticsManager::Instance(); }
    engine::SaveStore& Save() { return runtime->Save(); }
    void Forge(const std::string& key, int typeTag, std::string text) { Save().WriteRaw(key, typeTag, std::move(text)); }

    void ExpectErrors(int count, std::string_view fragment = {}) { _log.Expect(engine::LogLevel::Error, count, fragment); }
    void ExpectWarnings(int count, std::string_view fragment = {}) { _log.Expect(engine::LogLevel::Warning, count, fragment); }

    // Tutorial "T" (t1, t2), then main "A" (a1, a2, a3) and "B" (b1, b2).
    TestLevelsManager& LevelsManagerWithLocations() {
        auto* settings = engine::CurrentObjects().Create<TestLocationsSettings>();
        settings->SetLocations({{"t1", "t2"}}, {{"a1", "a2", "a3"}, {"b1", "b2"}});
        TestLevelsManager* levels = TestLevelsManager::Instance();
        levels->SetCurrentLocationsSettings(settings);
        return *levels;
    }
    // Names of the levels whose saved record is completed, in name order.
    std::vector<std::string> CompletedLevels() {
        std::vector<std::string> names;
        for (const auto& [name, info] : Statistics().LevelsProgress())
            if (info.IsCompleted) names.push_back(name);
        return names;
    }

    std::optional<engine::Runtime> runtime;

private:
    void Start() {
        runtime.emplace(engine::RuntimeOptions{.clock = std::make_shared<engine::ManualClock>(), .dataDir = _saveFolder.Path()});
        runtime->GetLog().AddSink(_log.Capture());
    }
};
