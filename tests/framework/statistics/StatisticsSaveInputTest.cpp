// An edited or damaged save file is untrusted input: every value below comes back clamped or
// at its default with a clear error line, start-up does not hang, and other records survive.
#include <chrono>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "framework/statistics/StatisticsManager.h"
#include "tests/framework/statistics/StatisticsFixture.h"

namespace {

using Records = std::map<std::string, CommonLevelSaveInfo>;

class StatisticsSaveInputTest : public StatisticsFixture {};

// One forged entry, the value its getter must return and a piece of the error line it must log.
struct CountCase {
    const char* key;
    int typeTag;
    const char* text;
    int expected;
    const char* error;
};

// Numbers beyond the limits are clamped: -3 becomes 0 and 2147483647 becomes MaxSavedCount. Text
// that does not fit an int at all, or an entry of another type, gives the default 0 instead.
TEST_F(StatisticsSaveInputTest, CountersAndIndicesReadBackInRange) {
    const std::vector<CountCase> cases = {
        {"completed_levels_count", IntTag, "-3", 0, "below 0"},
        {"current_location_index", IntTag, "2147483647", StatisticsManager::MaxSavedCount, "above"},
        {"current_location_level_index", IntTag, "-2147483648", 0, "below 0"},
        {"started_levels_count", IntTag, "99999999999", 0, "out of range"},
        {"battles_count", StringTag, "lots", 0, "holds string but was read as int32"},
        {"special_button_counter", JsonTag, "{\"value\": 3}", 0, "holds json"},
    };
    for (const CountCase& c : cases) Forge(c.key, c.typeTag, c.text);
    Forge("opened_getting_skins_screen_count", IntTag, "4");
    Restart();
    // Matched to the cases by position, so a case added above needs its getter at the same place
    // here.
    const std::vector<std::function<int()>> reads = {
        [&] { return Statistics().CompletedLevelsCount(); },
        [&] { return Statistics().CurrentLocationIndex(); },
        [&] { return Statistics().CurrentLocationLevelIndex(); },
        [&] { return Statistics().StartedLevelsCount(); },
        [&] { return Statistics().BattlesCount(); },
        [&] { return Statistics().SpecialButtonCounter(); },
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].key);
        EXPECT_EQ(reads[i](), cases[i].expected);
        // The second read must give the same value without a second error line; the count of 1 is
        // checked after both reads.
        EXPECT_EQ(reads[i](), cases[i].expected);
        // Once per key, however often it is read.
        ExpectErrors(1, cases[i].error);
    }
    // A sound entry among the forged ones still reads normally.
    EXPECT_EQ(Statistics().OpenedGettingSkinsScreenCount(), 4);
    // The largest counters still add up without overflow.
    Restart();
    // Both counters are clamped before they are added, so the sum is twice MaxSavedCount; adding
    // the raw values would overflow an int. Each counter logs its own error, which makes two.
    Forge("completed_levels_count", IntTag, "2147483647");
    Forge("completed_bonus_levels_count", IntTag, "2147483647");
    EXPECT_EQ(Statistics().FullCompletedLevelsCount(), 2 * StatisticsManager::MaxSavedCount);
    ExpectErrors(2, "above");
}

// An error is reported once per key until the key is written through the manager. Without the
// SetBattlesCount in the middle, the fault of -7 would stay silent behind the one reported for -1.
TEST_F(StatisticsSaveInputTest, WritingAKeyAgainReportsItsNextFaultAgain) {
    Forge("battles_count", IntTag, "-1");
    EXPECT_EQ(Statistics().BattlesCount(), 0);
    ExpectErrors(1, "'battles_count' is -1");
    Statistics().SetBattlesCount(2);
    EXPECT_EQ(Statistics().BattlesCount(), 2);
    Forge("battles_count", IntTag, "-7");
    EXPECT_EQ(Statistics().BattlesCount(), 0);
    ExpectErrors(1, "'battles_count' is -7");
}

// The setter refuses the value and logs it, so the counter still reads 0 and no clamping error
// follows from that read.
TEST_F(StatisticsSaveInputTest, CountersOutOfRangeAreNotWritten) {
    Statistics().SetStartedLevelsCount(-4);
    ExpectErrors(1, "cannot be -4");
    EXPECT_EQ(Statistics().StartedLevelsCount(), 0);
}

// Walking two billion repeated locations one by one would hang the start. The time limit guards
// against that, and the result is the same as for a small repeated index: every level of the
// fixture is completed.
TEST_F(StatisticsSaveInputTest, AHugeSavedLocationIndexMigratesAtOnce) {
    Forge("current_location_index", IntTag, "2147483647");
    Forge("current_location_level_index", IntTag, "1");
    Restart();
    LevelsManagerWithLocations();
    // The clock starts after the levels manager is ready, so it measures the start of the
    // statistics and the migration within it.
    const auto started = std::chrono::steady_clock::now();
    Statistics();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    ExpectErrors(1, "'current_location_index' is 2147483647");
    EXPECT_EQ(CompletedLevels(), (std::vector<std::string>{"a1", "a2", "a3", "b1", "b2", "t1", "t2"}));
}

// Both indices clamp to 0, the place where nothing has been passed yet, and each logs its own
// error.
TEST_F(StatisticsSaveInputTest, ANegativeSavedPlaceMigratesAsTheStart) {
    Forge("current_location_index", IntTag, "-5");
    Forge("current_location_level_index", IntTag, "-1");
    Restart();
    LevelsManagerWithLocations();
    EXPECT_TRUE(CompletedLevels().empty());
    ExpectErrors(2, "below 0");
}

// Each field is repaired on its own. The number 5 for a2 gives an empty record. The unreadable
// progress of a3 becomes 1 because the record is completed, while that of b1, too large for a
// float, becomes 0, as does its negative time. For b2 the progress 7 is cut to 1 and "yes" counts
// as not completed.
TEST_F(StatisticsSaveInputTest, BadLevelRecordsAreReportedInOneLineAndTheGoodOnesKept) {
    Forge("common_levels_progress", JsonTag, R"({
        "a1": {"Progress": 1.0, "IsCompleted": true, "Time": 30},
        "a2": 5,
        "a3": {"Progress": "half", "IsCompleted": true, "Time": 4},
        "b1": {"Progress": 1e300, "IsCompleted": false, "Time": -2},
        "b2": {"Progress": 7, "IsCompleted": "yes", "Time": 1}
    })");
    Forge("battles_count", IntTag, "3");
    Restart();
    LevelsManagerWithLocations();
    EXPECT_EQ(Statistics().ProgressForLevel("a1"), (CommonLevelSaveInfo{1.0f, true, 30}));
    EXPECT_EQ(Statistics().ProgressForLevel("a2"), CommonLevelSaveInfo::Empty);
    EXPECT_EQ(Statistics().ProgressForLevel("a3"), (CommonLevelSaveInfo{1.0f, true, 4}));
    EXPECT_EQ(Statistics().ProgressForLevel("b1"), (CommonLevelSaveInfo{0.0f, false, 0}));
    EXPECT_EQ(Statistics().ProgressForLevel("b2"), (CommonLevelSaveInfo{1.0f, false, 1}));
    // Four of the five records are faulty, yet they share a single error line, so a badly damaged
    // map cannot flood the log.
    ExpectErrors(1, "4 level record(s) could not be read whole");
    EXPECT_EQ(Statistics().BattlesCount(), 3);
    // The map was not empty, so nothing was migrated over it.
    EXPECT_FALSE(Statistics().IsLevelComplete("t1"));
}

TEST_F(StatisticsSaveInputTest, ALevelNameFromTheFileIsLoggedShortAndOnOneLine) {
    // The name holds a line break, written as a JSON escape, and is 110 characters long. The log
    // shows the break as a question mark and cuts the name after 40 characters: 10 for
    // "line?break" and 30 of the x.
    Forge("common_levels_progress", JsonTag, "{\"line\\nbreak" + std::string(100, 'x') + "\": 3}");
    Statistics();
    ExpectErrors(1, "'line?break" + std::string(30, 'x') + "...'");
}

struct DamagedMapCase {
    const char* name;
    int typeTag;
    const char* text;
    const char* error;
};

// When the map as a whole cannot be read, it counts as empty and the migration fills it again.
// Place (1, 1) gives t1, t2 and a1. Completed levels come back this way, but not their old times
// or progress.
TEST_F(StatisticsSaveInputTest, ADamagedRecordMapIsRebuiltFromTheSavedPlace) {
    const std::vector<DamagedMapCase> cases = {
        {"not JSON", JsonTag, R"({"a1": {"Progress": NaN)", "malformed"},
        {"a list", JsonTag, R"([{"Progress": 1}])", "not a map of level records"},
        {"another type", StringTag, "a1=done", "holds string but was read as json"},
    };
    for (const DamagedMapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the map rebuilt by the previous case along with the other entries, so each case
        // starts from its own forged save.
        Save().DeleteFile();
        Forge("common_levels_progress", c.typeTag, c.text);
        Forge("current_location_index", IntTag, "1");
        Forge("current_location_level_index", IntTag, "1");
        Forge("player_name", StringTag, "Ann");
        Restart();
        LevelsManagerWithLocations();
        EXPECT_TRUE(Statistics().IsLevelComplete("t2"));
        EXPECT_TRUE(Statistics().IsLevelComplete("a1"));
        EXPECT_FALSE(Statistics().IsLevelComplete("a2"));
        ExpectErrors(1, c.error);
        // The damage stays within its own entry: the name and the place beside it are still read.
        EXPECT_EQ(Statistics().PlayerName(), "Ann");
        EXPECT_EQ(Statistics().CurrentLocationIndex(), 1);
        // The rebuilt map replaced the damaged entry.
        EXPECT_EQ(CompletedLevels(), (std::vector<std::string>{"a1", "t1", "t2"}));
    }
}

// Unlike the level map, this record is taken whole or not at all: one bad field makes the result
// Empty, even if the other field is fine.
TEST_F(StatisticsSaveInputTest, AnUnreadableUnfinishedLevelRecordMeansNone) {
    const std::vector<DamagedMapCase> cases = {
        {"not JSON", JsonTag, R"({"Time": 5, "Progress": NaN})", "malformed"},
        {"a text for the time", JsonTag, R"({"Time": "5", "Progress": 0.5})", "'Time' is not a number"},
        {"a progress beyond float range", JsonTag, R"({"Time": 5, "Progress": -1e300})", "'Progress' is not a finite number"},
        {"a fraction of a second", JsonTag, R"({"Time": 5.5, "Progress": 0.5})", "'Time' is not a whole 32-bit number"},
    };
    for (const DamagedMapCase& c : cases) {
        SCOPED_TRACE(c.name);
        Forge("last_started_level_info", c.typeTag, c.text);
        // Begins a new run for each case, since a key already reported would not log its next
        // fault.
        Restart();
        EXPECT_EQ(Statistics().LastStartedLevelInfo(), LastCommonLevelSavedProgressInfo::Empty);
        ExpectErrors(1, c.error);
    }
    // 5.0 is written as a fraction but is a whole number, so it is accepted where 5.5 was refused.
    // The entry is forged without a restart, so the read must go back to the save.
    Forge("last_started_level_info", JsonTag, R"({"Time": 5.0, "Progress": 0.5})");
    EXPECT_EQ(Statistics().LastStartedLevelInfo(), (LastCommonLevelSavedProgressInfo{5, 0.5f}));
}

// Here a bad field falls back to its default while the others are kept. 1e12 does not fit 32 bits
// and the number 1 is not taken for true. A null LevelDiff is a valid absent text, so it is
// missing from the error line, which names the four faulty fields together.
TEST_F(StatisticsSaveInputTest, AnalyticsRecordFieldsAreReadOneByOne) {
    Forge("current_Level_Analytics_Info", JsonTag, R"({
        "LevelNumber": "one", "LevelName": "level_3", "LevelCount": 4, "LevelDiff": null, "LevelLoop": 1e12,
        "LevelRandom": true, "LevelType": 5, "LevelGameMode": "classic", "Progress": 0.5, "IsWin": 1,
        "PlayTime": 61, "Result": "win"
    })");
    const CurrentLevelAnalyticsInfo info = Statistics().LastLevelAnalyticsInfo();
    ExpectErrors(1,
                 "'LevelNumber' is not a number, 'LevelLoop' is not a whole 32-bit number, 'LevelType' is not a text, "
                 "'IsWin' is not true or false");
    EXPECT_EQ(info, (CurrentLevelAnalyticsInfo{0, "level_3", 4, std::nullopt, 0, true, std::nullopt, "classic", 0.5f, false, 61,
                                               "win"}));
}

// A number outside the known ad types must not be cast to one; it reads as None, and a normal
// write afterwards repairs the entry.
TEST_F(StatisticsSaveInputTest, AnUnknownAdTypeReadsAsNone) {
    Forge("last_ad_type", IntTag, "9");
    EXPECT_EQ(Statistics().LastAdType(), AdType::None);
    ExpectErrors(1, "'last_ad_type' is 9");
    Statistics().SetLastAdType(AdType::Banner);
    EXPECT_EQ(Statistics().LastAdType(), AdType::Banner);
}

// JSON has no form for NaN or infinity, so a record holding one is refused before it reaches the
// save.
TEST_F(StatisticsSaveInputTest, NonFiniteNumbersAreNeverWritten) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    Statistics().SaveLevelProgress("a1", {0.5f, false, 3});
    // Refused while a good a1 exists, so the earlier record has to survive; the a2 that follows
    // has none and must stay absent.
    Statistics().SaveLevelProgress("a1", {nan, false, 3});
    Statistics().SaveLevelProgress("a2", {0.5f, false, infinity});
    ExpectErrors(2, "not a finite number");
    EXPECT_EQ(Statistics().LevelsProgress(), (Records{{"a1", {0.5f, false, 3}}}));
    // The three setters that write a whole value at once are refused as well, one error each. The
    // saved map still holds just a1, and the unfinished level record was never stored, so it reads
    // as Empty.
    Statistics().SetLevelsProgress({{"b1", {nan, true, 0}}});
    Statistics().SetLastStartedLevelInfo({3, infinity});
    Statistics().SetLastLevelAnalyticsInfo(CurrentLevelAnalyticsInfo{.Progress = nan});
    ExpectErrors(3, "non-finite");
    EXPECT_EQ(Statistics().LevelsProgress(), (Records{{"a1", {0.5f, false, 3}}}));
    EXPECT_EQ(Statistics().LastStartedLevelInfo(), LastCommonLevelSavedProgressInfo::Empty);
}

}  // namespace
