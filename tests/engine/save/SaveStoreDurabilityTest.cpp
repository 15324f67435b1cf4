// Kills a real writer process and checks, after each kill, that every write it had acknowledged
// is on disk, that the write in flight is there whole or not at all, and that every file passes
// SQLite's integrity check.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/save/PreferencesStore.h"
#include "engine/save/SaveStore.h"
#include "tests/engine/save/DurabilityPlan.h"
#include "tests/engine/save/KillHarness.h"
#include "tests/engine/save/SaveTestSupport.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using savetest::Held;
using savetest::Model;
using savetest::Operation;

// The build passes the helper's location; without it the tests are skipped.
std::string WriterPath() {
#ifdef SAVE_WRITER_CHILD_PATH
    return SAVE_WRITER_CHILD_PATH;
#else
    return {};
#endif
}

class SaveStoreDurabilityTest : public savetest::SaveTestBase {
protected:
    void SetUp() override {
        SaveTestBase::SetUp();
        if (WriterPath().empty()) GTEST_SKIP() << "SAVE_WRITER_CHILD_PATH is not defined for this build";
    }

    std::filesystem::path Data() const { return Dir() / "data"; }
    TempDir _acknowledgements{"save-acknowledged", savetest::FastSyncFolder()};

    void ExpectSoundFiles() {
        for (const std::string& name : {std::string(SaveStore::DefaultFileName), savetest::SecondFile,
                                        std::string(PreferencesStore::FileName), std::string(SaveStore::TransactionsFileName)}) {
            if (std::filesystem::exists(Data() / name)) {
                EXPECT_EQ(savetest::IntegrityCheck(Data() / name), "ok") << name;
            }
        }
    }

    // A restart may finish a commit over both files that the kill cut short; it says so.
    int ForgetFinishedCommits() {
        const int finished = _log->Count(LogLevel::Info, "of a commit over several files that was cut short");
        ExpectLog(LogLevel::Info, finished, "of a commit over several files that was cut short");
        return finished;
    }
};

TEST_F(SaveStoreDurabilityTest, EveryAcknowledgedWriteSurvivesHundredsOfKills) {
    // Bounded in time so a slow (sanitizer) build stays quick; a normal build reaches the count.
    constexpr int Kills = 300;
    const auto budget = std::chrono::steady_clock::now() + 10s;
    std::mt19937 random(20240611);
    const std::vector<savetest::Slot> slots = savetest::AllSlots();
    Model model;
    int kills = 0;
    int acknowledged = 0;
    int inFlightLanded = 0;
    int finishedCommits = 0;
    for (; kills < Kills && std::chrono::steady_clock::now() < budget; ++kills) {
        const std::uint64_t seed = 1000 + static_cast<std::uint64_t>(kills);
        const std::filesystem::path acknowledgements = _acknowledgements.Path() / ("run-" + std::to_string(kills));
        const int done = savetest::KillAtRandom({WriterPath(), Data().string(), acknowledgements.string(), "random", std::to_string(seed)},
                                                acknowledgements, random);
        ASSERT_GE(done, 0) << "run " << kills;
        for (int i = 0; i < done; ++i) savetest::Apply(savetest::PlanOperation(seed, i), model);
        acknowledged += done;

        // The operation in flight at the kill: all of its steps landed, or none.
        const Operation inFlight = savetest::PlanOperation(seed, done);
        Model landed = model;
        savetest::Apply(inFlight, landed);
        SaveStore store(Data());
        PreferencesStore prefs(Data());
        int asAcknowledged = 0;
        int asLanded = 0;
        for (const savetest::Step& step : inFlight.steps) {
            const savetest::Slot slot{step.place, step.key};
            if (savetest::Holds(store, prefs, slot, model[slot])) ++asAcknowledged;
            if (savetest::Holds(store, prefs, slot, landed[slot])) ++asLanded;
        }
        const int steps = static_cast<int>(inFlight.steps.size());
        ASSERT_TRUE(asAcknowledged == steps || asLanded == steps)
            << "run " << kills << ": the write in flight landed in part (" << asLanded << " of " << steps << " steps)";
        if (asAcknowledged != steps) {
            model = landed;
            ++inFlightLanded;
        }
        for (const savetest::Slot& slot : slots)
            ASSERT_TRUE(savetest::Holds(store, prefs, slot, model[slot]))
                << "run " << kills << ": key '" << slot.second << "' in place " << static_cast<int>(slot.first);
        finishedCommits += ForgetFinishedCommits();
        ExpectErrors(0);
        ExpectSoundFiles();
    }
    RecordProperty("kills", kills);
    RecordProperty("acknowledged", acknowledged);
    RecordProperty("inFlightLanded", inFlightLanded);
    RecordProperty("finishedCommits", finishedCommits);
    // A sanitizer build starts the writer some ten times slower and gets fewer kills.
    EXPECT_GE(kills, 20) << "too few kills in the time given to prove much";
    EXPECT_GE(acknowledged, kills) << "the writer barely wrote before each kill";
}

struct KillCase {
    const char* name;
    bool twoFiles;
};

void PrintTo(const KillCase& c, std::ostream* out) { *out << c.name; }

class SaveStoreKilledTransactionTest : public SaveStoreDurabilityTest, public ::testing::WithParamInterface<KillCase> {};

// The purchase writes the money, the owned skins and a receipt of 3 MB; killed at every step of
// its commit in turn, it is on disk whole or not at all, and whole once its commit point (the
// SQLite commit of the file, or of the journal for two files) has passed.
TEST_P(SaveStoreKilledTransactionTest, IsOnDiskWholeOrNotAtAllWhereverItIsKilled) {
    const std::string moneyFile = GetParam().twoFiles ? savetest::SecondFile : std::string();
    bool finished = false;
    for (int killAt = 0; !finished && killAt < 40; ++killAt) {
        SCOPED_TRACE("killed at step " + std::to_string(killAt));
        std::filesystem::remove_all(Data());
        const std::filesystem::path acknowledgements = _acknowledgements.Path() / ("steps-" + std::to_string(killAt));
        const savetest::WriterEnd end = savetest::RunAndKill({WriterPath(), Data().string(), acknowledgements.string(), "kill-at",
                                                              std::to_string(killAt), GetParam().twoFiles ? "two-files" : "one-file"},
                                                             20s);
        const std::vector<std::string> steps = savetest::AcknowledgedLines(acknowledgements);
        ASSERT_FALSE(steps.empty());
        ASSERT_EQ(steps.front(), "ready");
        finished = steps.back() == "done";
        ASSERT_EQ(end.killed, !finished) << "exit code " << end.exitCode;
        // One file commits in its SQLite commit, after which no step is reported before the end;
        // two files commit when the journal is written.
        const bool committed = finished || std::find(steps.begin(), steps.end(), "journal written") != steps.end();

        SaveStore store(Data());
        const float money = store.Load("CURRENCY_MAIN", -1.0f, moneyFile);
        const nlohmann::json owned = store.Load("char_purchased_skins_key", nlohmann::json());
        const std::size_t receipt = store.Load("receipt", std::string()).size();
        ForgetFinishedCommits();
        ExpectErrors(0);
        if (committed) {
            EXPECT_EQ(money, 60.0f);
            EXPECT_EQ(owned, nlohmann::json::array({"base", "ninja"}));
            EXPECT_EQ(receipt, 3'000'000u);
        } else {
            EXPECT_EQ(money, 100.0f);
            EXPECT_EQ(owned, nlohmann::json::array({"base"}));
            EXPECT_EQ(receipt, 0u);
        }
        ExpectSoundFiles();
    }
    EXPECT_TRUE(finished) << "the purchase never finished: the steps were not all reached";
}

INSTANTIATE_TEST_SUITE_P(Purchases, SaveStoreKilledTransactionTest,
                         ::testing::Values(KillCase{"OneFile", false}, KillCase{"TwoFiles", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
