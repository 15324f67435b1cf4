// Kills a real writer of the player's statistics and checks, after each kill, that every record
// it had acknowledged survives a restart, that the write in flight landed whole or not at all,
// and that the save file passes SQLite's integrity check.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/save/SaveStore.h"
#include "framework/statistics/StatisticsManager.h"
#include "tests/engine/save/KillHarness.h"
#include "tests/engine/save/SaveTestSupport.h"
#include "tests/framework/statistics/StatisticsDurabilityPlan.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;

// The build passes the helper's location; without it the test is skipped.
std::string WriterPath() {
#ifdef STATISTICS_WRITER_CHILD_PATH
    return STATISTICS_WRITER_CHILD_PATH;
#else
    return {};
#endif
}

// What a restarted game reads.
struct Seen {
    std::map<std::string, CommonLevelSaveInfo> levels;
    int battles = 0;
    // Stays empty when no name was saved, to match the optional name in the model.
    std::optional<std::string> name;

    // The restarted game must agree with the model in full; one differing level record, counter or
    // name makes the whole state unequal.
    bool operator==(const statisticstest::Model& model) const {
        return levels == model.levels && battles == model.battles && name == model.name;
    }
};

// Opens a fresh runtime on the same data folder and returns what the statistics read there. The
// log capture is attached before the statistics are first asked for, so error lines from their
// loading land in errors too. The runtime is local, so it is gone again before the caller goes on.
Seen Restart(const std::filesystem::path& data, std::vector<std::string>& errors) {
    engine::Runtime runtime(engine::RuntimeOptions{.clock = std::make_shared<engine::ManualClock>(), .dataDir = data});
    const auto log = std::make_shared<engine::LogCapture>();
    runtime.GetLog().AddSink(log);
    StatisticsManager& statistics = StatisticsManager::Instance();
    Seen seen;
    seen.levels = statistics.LevelsProgress();
    // The saved map and the in-memory record are reached by different calls, so a record loaded
    // wrongly shows up here even if its saved text is right.
    for (const auto& [name, record] : seen.levels)
        if (statistics.ProgressForLevel(name) != record) errors.push_back("the in-memory record of '" + name + "' differs");
    seen.battles = statistics.BattlesCount();
    // PlayerName gives a default when nothing is saved; without the key check that default would
    // look like a name the writer had stored.
    if (runtime.Save().KeyExists("player_name")) seen.name = statistics.PlayerName();
    for (const auto& entry : log->Entries())
        if (entry.level == engine::LogLevel::Error) errors.push_back(entry.text);
    return seen;
}

TEST(StatisticsDurabilityTest, EveryAcknowledgedRecordSurvivesAKill) {
    if (WriterPath().empty()) GTEST_SKIP() << "STATISTICS_WRITER_CHILD_PATH is not defined for this build";
    TempDir folder("statistics-durability");
    const std::filesystem::path data = folder.Path() / "data";
    const TempDir acknowledgements("statistics-acknowledged", engine::savetest::FastSyncFolder());
    constexpr int Kills = 120;
    // The budget is checked only between runs, so a run that has begun is finished and checked.
    const auto budget = std::chrono::steady_clock::now() + 5s;
    std::mt19937 random(77);
    statisticstest::Model model;
    int kills = 0;
    int acknowledged = 0;
    for (; kills < Kills && std::chrono::steady_clock::now() < budget; ++kills) {
        // The same seed goes to the writer and to PlanOperation below, so both sides derive the
        // same operations: run 0 uses 500, run 1 uses 501.
        const std::uint64_t seed = 500 + static_cast<std::uint64_t>(kills);
        const std::filesystem::path file = acknowledgements.Path() / ("run-" + std::to_string(kills));
        const int done =
            engine::savetest::KillAtRandom({WriterPath(), data.string(), file.string(), std::to_string(seed)}, file, random);
        ASSERT_GE(done, 0) << "run " << kills;
        // With done = 3, operations 0, 1 and 2 were acknowledged and must be there; operation 3 is
        // the one that may have been in flight.
        for (int i = 0; i < done; ++i) statisticstest::Apply(statisticstest::PlanOperation(seed, i), model);
        acknowledged += done;
        statisticstest::Model landed = model;
        statisticstest::Apply(statisticstest::PlanOperation(seed, done), landed);

        std::vector<std::string> errors;
        const Seen seen = Restart(data, errors);
        // The streamed text is evaluated only on failure, so front() is not called on an empty
        // vector.
        EXPECT_TRUE(errors.empty()) << "run " << kills << ": " << errors.front();
        // Exactly two states are allowed: without the write in flight, or with the whole of it.
        // They can be equal, for example when that write is a lesser record for a completed level.
        ASSERT_TRUE(seen == model || seen == landed) << "run " << kills << ": " << seen.levels.size() << " records seen, "
                                                    << model.levels.size() << " acknowledged";
        // The next run builds on what is really on disk. If the write landed, the model must take
        // it over, or the next comparison would fail for no fault.
        if (!(seen == model)) model = landed;
        EXPECT_EQ(engine::savetest::IntegrityCheck(data / std::string(engine::SaveStore::DefaultFileName)), "ok");
    }
    RecordProperty("kills", kills);
    RecordProperty("acknowledged", acknowledged);
    // A sanitizer build starts the writer some ten times slower and gets fewer kills.
    EXPECT_GE(kills, 10) << "too few kills in the time given to prove much";
    // Demands one acknowledged write per kill on average, since runs killed before any write would
    // prove nothing.
    EXPECT_GE(acknowledged, kills) << "the writer barely wrote before each kill";
}

}  // namespace
