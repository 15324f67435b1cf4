#pragma once
// The saved game of SavedGameFixture (restart on the same save, forged entries) with locations
// for the levels manager built in code. Unclaimed error lines fail the test.
#include <string>
#include <vector>

#include "framework/statistics/StatisticsManager.h"
#include "tests/framework/levels/TestLevels.h"
#include "tests/support/SavedGameFixture.h"

class StatisticsFixture : public SavedGameFixture {
protected:
    StatisticsManager& Statistics() { return StatisticsManager::Instance(); }
    void ExpectWarnings(int count, std::string_view fragment = {}) { ExpectLog(engine::LogLevel::Warning, count, fragment); }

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
};
