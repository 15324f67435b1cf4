/*
 * Checks the statistics manager through real saves: each test writes values, often restarts on the
 * same save, and reads them back. Two copies of the level records matter throughout: the saved
 * map, which LevelsProgress returns, and the in-memory one behind ProgressForLevel and
 * IsLevelComplete. The later tests cover the migration of old saves, which turns a saved location
 * and level index into completed records. It happens when the statistics manager starts, so those
 * tests restart, prepare the levels manager and only then touch the statistics.
 */
#include "framework/statistics/StatisticsManager.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/framework/statistics/StatisticsFixture.h"

namespace {

using Records = std::map<std::string, CommonLevelSaveInfo>;

class StatisticsManagerTest : public StatisticsFixture {};

TEST_F(StatisticsManagerTest, AFreshInstallReadsTheDefaults) {
    StatisticsManager& statistics = Statistics();
    for (int value :
         {statistics.CompletedLevelsCount(), statistics.CompletedBonusLevelsCount(), statistics.StartedLevelsCount(),
          statistics.BattlesCount(), statistics.CurrentLocationIndex(), statistics.CurrentLocationLevelIndex(),
          statistics.OpenedGettingSkinsScreenCount(), statistics.SpecialButtonCounter(), statistics.FullCompletedLevelsCount()})
        EXPECT_EQ(value, 0);
    // Records and analytics have an empty value of their own, so a caller can tell that nothing
    // was saved without an error being logged.
    EXPECT_EQ(statistics.LastStartedLevelInfo(), LastCommonLevelSavedProgressInfo::Empty);
    EXPECT_EQ(statistics.LastAdType(), AdType::None);
    EXPECT_EQ(statistics.LastAdPlacement(), "");
    const CurrentLevelAnalyticsInfo analytics = statistics.LastLevelAnalyticsInfo();
    EXPECT_EQ(analytics, CurrentLevelAnalyticsInfo{});
    EXPECT_FALSE(analytics.LevelName.has_value());
    EXPECT_FALSE(analytics.Result.has_value());
    // Without a scene container the display texts' own default name applies.
    EXPECT_EQ(statistics.PlayerName(), "Player");
    EXPECT_TRUE(statistics.LevelsProgress().empty());
    EXPECT_EQ(statistics.ProgressForLevel("any"), CommonLevelSaveInfo::Empty);
    EXPECT_FALSE(statistics.IsAcceptedConsentFlow());
    // Reading writes nothing: a fresh install stays without a save file.
    EXPECT_FALSE(Save().FileExists());
}

// One saved value: the key it must be stored under, how to write it and how to check it after a
// restart.
struct SavedValue {
    const char* key;
    std::function<void(StatisticsManager&)> write;
    std::function<void(StatisticsManager&)> check;
};

// Runs a table of setters and getters through one restart. A new saved value belongs in this
// table, with the literal key, because renaming a key would lose that value in existing saves.
TEST_F(StatisticsManagerTest, EveryValueIsSavedUnderItsKeyAndSurvivesARestart) {
    // The fields go by position: number 7, name, count 9, difficulty, loop 2, random, type, game
    // mode, progress 0.25, win, play time 42, result. The result is left absent on purpose, to be
    // told apart from the empty difficulty set next.
    CurrentLevelAnalyticsInfo analytics{7, "level_7", 9, "hard", 2, true, "Boss", "classic", 0.25f, false, 42, std::nullopt};
    analytics.LevelDiff = "";  // empty, not absent
    const std::vector<SavedValue> values = {
        {"completed_levels_count", [](auto& s) { s.SetCompletedLevelsCount(5); },
         [](auto& s) { EXPECT_EQ(s.CompletedLevelsCount(), 5); }},
        {"completed_bonus_levels_count", [](auto& s) { s.SetCompletedBonusLevelsCount(2); },
         [](auto& s) { EXPECT_EQ(s.CompletedBonusLevelsCount(), 2); }},
        {"started_levels_count", [](auto& s) { s.SetStartedLevelsCount(11); },
         [](auto& s) { EXPECT_EQ(s.StartedLevelsCount(), 11); }},
        {"battles_count", [](auto& s) { s.SetBattlesCount(3); }, [](auto& s) { EXPECT_EQ(s.BattlesCount(), 3); }},
        {"current_location_index", [](auto& s) { s.SetCurrentLocationIndex(4); },
         [](auto& s) { EXPECT_EQ(s.CurrentLocationIndex(), 4); }},
        {"current_location_level_index", [](auto& s) { s.SetCurrentLocationLevelIndex(6); },
         [](auto& s) { EXPECT_EQ(s.CurrentLocationLevelIndex(), 6); }},
        {"opened_getting_skins_screen_count", [](auto& s) { s.SetOpenedGettingSkinsScreenCount(8); },
         [](auto& s) { EXPECT_EQ(s.OpenedGettingSkinsScreenCount(), 8); }},
        {"special_button_counter", [](auto& s) { s.SetSpecialButtonCounter(13); },
         [](auto& s) { EXPECT_EQ(s.SpecialButtonCounter(), 13); }},
        {"last_started_level_info",
         [](auto& s) {
             s.SetLastStartedLevelInfo({12, 0.75f});
         },
         [](auto& s) {
             EXPECT_EQ(s.LastStartedLevelInfo(), (LastCommonLevelSavedProgressInfo{12, 0.75f}));
         }},
        {"last_ad_type", [](auto& s) { s.SetLastAdType(AdType::Rewarded); },
         [](auto& s) { EXPECT_EQ(s.LastAdType(), AdType::Rewarded); }},
        {"last_ad_placement", [](auto& s) { s.SetLastAdPlacement("get_money"); },
         [](auto& s) { EXPECT_EQ(s.LastAdPlacement(), "get_money"); }},
        {"current_Level_Analytics_Info", [analytics](auto& s) { s.SetLastLevelAnalyticsInfo(analytics); },
         [analytics](auto& s) {
             const CurrentLevelAnalyticsInfo read = s.LastLevelAnalyticsInfo();
             EXPECT_EQ(read, analytics);
             // An empty text and an absent one must stay distinct through the save: the first
             // comes back as "", the second as nullopt.
             EXPECT_EQ(read.LevelDiff, std::optional<std::string>(""));
             EXPECT_FALSE(read.Result.has_value());
         }},
        {"player_name", [](auto& s) { s.SetPlayerName("Ann"); }, [](auto& s) { EXPECT_EQ(s.PlayerName(), "Ann"); }},
        {"common_levels_progress",
         [](auto& s) {
             s.SaveLevelProgress("a1", {0.5f, false, 12});
         },
         [](auto& s) {
             EXPECT_EQ(s.ProgressForLevel("a1"), (CommonLevelSaveInfo{0.5f, false, 12}));
         }},
    };
    // All values are written before the single restart, so two of them sharing a key would
    // overwrite one another and fail the checks.
    for (const SavedValue& value : values) value.write(Statistics());
    Restart();
    for (const SavedValue& value : values) {
        SCOPED_TRACE(value.key);
        // Checked apart from the value, because a setter and getter that agreed on a wrong key
        // would still read back correctly.
        EXPECT_TRUE(Save().KeyExists(value.key));
        value.check(Statistics());
    }
    EXPECT_FALSE(Statistics().IsAcceptedConsentFlow());
}

// The flag is held in memory and not in the save, so a restart brings it back to false.
TEST_F(StatisticsManagerTest, TheConsentFlagLivesForTheRunOnly) {
    Statistics().SetIsAcceptedConsentFlow(true);
    EXPECT_TRUE(Statistics().IsAcceptedConsentFlow());
    Restart();
    EXPECT_FALSE(Statistics().IsAcceptedConsentFlow());
}

TEST_F(StatisticsManagerTest, FullCompletedLevelsCountAddsTheBonusLevels) {
    Statistics().SetCompletedLevelsCount(5);
    Statistics().SetCompletedBonusLevelsCount(2);
    EXPECT_EQ(Statistics().FullCompletedLevelsCount(), 7);
}

TEST_F(StatisticsManagerTest, ANewPlayerNameIsSavedBeforeTheChangeIsAnnounced) {
    std::vector<std::string> seen;
    // The listener reads the name back through the manager, so it would record the old name if the
    // announcement came before the save. The expected single entry also shows that one change is
    // announced once.
    Statistics().OnPlayerNameChanged.Add([&] { seen.push_back(Statistics().PlayerName()); });
    Statistics().SetPlayerName("Bob");
    EXPECT_EQ(seen, std::vector<std::string>{"Bob"});
}

// Two records saved in turn for one level, and the one that must remain.
struct ProgressCase {
    const char* name;
    CommonLevelSaveInfo first;
    CommonLevelSaveInfo second;
    CommonLevelSaveInfo kept;
};

// Covers the rule for replacing a record. An unfinished record gives way to anything, even to less
// progress (0.5 to 0.3). A completed one yields only to strictly greater progress, and then the
// new record is taken whole: 0.6 completed followed by 0.9 unfinished leaves the level not
// completed.
TEST_F(StatisticsManagerTest, ACompletedRecordGivesWayOnlyToGreaterProgress) {
    const std::vector<ProgressCase> cases = {
        {"unfinished records are replaced", {0.5f, false, 12}, {0.3f, false, 20}, {0.3f, false, 20}},
        {"a completed record keeps its time against equal progress", {1.0f, true, 30}, {1.0f, true, 25}, {1.0f, true, 30}},
        {"a completed record is not undone by a loss", {1.0f, true, 30}, {0.0f, false, 5}, {1.0f, true, 30}},
        {"a completed record takes greater progress", {0.6f, true, 30}, {0.9f, false, 8}, {0.9f, false, 8}},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name doubles as the level name, so the cases do not touch each other's records.
        Statistics().SaveLevelProgress(c.name, c.first);
        Statistics().SaveLevelProgress(c.name, c.second);
        // The in-memory record and the saved map are both checked, since a refused record must be
        // kept out of both.
        EXPECT_EQ(Statistics().ProgressForLevel(c.name), c.kept);
        EXPECT_EQ(Statistics().LevelsProgress().at(c.name), c.kept);
        EXPECT_EQ(Statistics().IsLevelComplete(c.name), c.kept.IsCompleted);
    }
}

TEST_F(StatisticsManagerTest, FloatsAreSavedReadablyAndReadBackExactly) {
    // Values at the edges of float: the largest, the smallest denormal, and 16777217, which a
    // float cannot hold and which becomes 16777216 before it is saved.
    const std::vector<float> values = {
        0.3f,       23.456f, 1e-7f, 0.1f + 0.2f, std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
        16777217.0f};
    // Time carries the value under test, while progress is capped at 1: the second entry is saved
    // with progress 1 and time 23.456.
    for (std::size_t i = 0; i < values.size(); ++i)
        Statistics().SaveLevelProgress("level_" + std::to_string(i), {std::min(values[i], 1.0f), false, values[i]});
    const std::string text = Save().ReadRaw("common_levels_progress")->text;
    // A float widened to double would print a long tail of digits, such as 0.30000001192092896 for
    // 0.3f. The saved text must hold the short form, which still reads back to the same float. The
    // closing brace in the pattern also pins Time as the last member.
    EXPECT_NE(text.find("\"Time\":23.456}"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Progress\":0.3,"), std::string::npos) << text;
    Restart();
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(Statistics().ProgressForLevel("level_" + std::to_string(i)).Time, values[i]) << i;
}

// SetLevelsProgress replaces the saved map but leaves the in-memory records as they were, so b1
// does not count as complete and is gone from the save after the next SaveLevelProgress.
TEST_F(StatisticsManagerTest, TheInMemoryMapStaysTheAuthorityAfterStartUp) {
    Statistics().SaveLevelProgress("a1", CommonLevelSaveInfo::CompletedDefault);
    Statistics().SetLevelsProgress({{"b1", CommonLevelSaveInfo::CompletedDefault}});
    EXPECT_TRUE(Statistics().IsLevelComplete("a1"));
    EXPECT_FALSE(Statistics().IsLevelComplete("b1"));
    // The next record writes the in-memory map whole, over the replaced one.
    Statistics().SaveLevelProgress("a2", {0.5f, false, 3});
    EXPECT_EQ(Statistics().LevelsProgress(), (Records{{"a1", CommonLevelSaveInfo::CompletedDefault}, {"a2", {0.5f, false, 3}}}));
}

// Records are written member by member; the saved text must stay what writing the whole map
// at once gives, escapes and bad UTF-8 included, so that older saves and readers agree.
TEST_F(StatisticsManagerTest, TheSavedMapIsTheCompactTextOfTheWholeMap) {
    // The names need care in JSON: a quote and a backslash must be escaped, the accented letters
    // are valid UTF-8, and the byte FF is not valid at all.
    const Records records = {{"z9", {0.25f, false, 7}},
                             {"a\"quoted\"\\level", CommonLevelSaveInfo::CompletedDefault},
                             {"\xC3\xA9t\xC3\xA9", {0.9f, true, 2}},
                             {"bad\xFF", {0.75f, false, 1}}};
    for (const auto& [name, info] : records) Statistics().SaveLevelProgress(name, info);
    // Saves an existing record again. z9 sorts between the "bad" name and the accented one, so a
    // member in the middle of the text has to be replaced without harming its neighbours.
    Statistics().SaveLevelProgress("z9", {0.5f, false, 8});

    // The reference text is built from scratch; nlohmann's default object keeps its keys sorted,
    // which fixes the order of the members.
    nlohmann::json whole = nlohmann::json::object();
    for (const auto& [name, info] : Statistics().LevelsProgress()) whole[name] = info.ToJson();
    const auto raw = Save().ReadRaw("common_levels_progress");
    ASSERT_TRUE(raw.has_value());
    // An indent of -1 gives the compact form. The replace handler puts U+FFFD in place of bad
    // bytes, where the default handler would throw on the name with FF.
    EXPECT_EQ(raw->text, whole.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    EXPECT_EQ(Statistics().ProgressForLevel("z9"), (CommonLevelSaveInfo{0.5f, false, 8}));

    // Memory is rebuilt from the text here, so the escaped and the accented names must come back
    // byte for byte to be found.
    Restart();
    EXPECT_EQ(Statistics().ProgressForLevel("a\"quoted\"\\level"), CommonLevelSaveInfo::CompletedDefault);
    EXPECT_EQ(Statistics().ProgressForLevel("\xC3\xA9t\xC3\xA9"), (CommonLevelSaveInfo{0.9f, true, 2}));
}

// Saved place (location index, level index) -> the levels marked completed.
struct MigrationCase {
    const char* name;
    // Counts through the tutorial locations first, then the main ones: with the fixture's levels 0
    // is T, 1 is A and 2 is B. Higher numbers mean the main locations are being repeated.
    int locationIndex;
    int levelIndex;
    // In name order, as CompletedLevels returns them, not in the order of play.
    std::vector<std::string> completed;
};

// Every level before the saved place is marked. Place (1, 2) gives the whole of T, then the first
// two levels of A: t1, t2, a1, a2. The level index is cut at the location's length, so (2, 9)
// covers both levels of B and no more.
TEST_F(StatisticsManagerTest, AnOldSaveGetsEveryLevelBeforeItsPlaceMarkedCompleted) {
    const std::vector<MigrationCase> cases = {
        {"at the very start nothing", 0, 0, {}},
        {"inside the first location", 0, 1, {"t1"}},
        {"location 0 whole and two levels of location 1", 1, 2, {"a1", "a2", "t1", "t2"}},
        {"a level index past the location's end covers the location", 2, 9, {"a1", "a2", "a3", "b1", "b2", "t1", "t2"}},
        {"repeated main locations add nothing new", 7, 1, {"a1", "a2", "a3", "b1", "b2", "t1", "t2"}},
    };
    for (const MigrationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left a saved map behind, and that would keep this case from migrating.
        Save().DeleteFile();
        Statistics().SetCurrentLocationIndex(c.locationIndex);
        Statistics().SetCurrentLocationLevelIndex(c.levelIndex);
        Restart();
        // Must come after the restart and before the first use of the statistics, which is the
        // CompletedLevels call below; without locations at that moment there is nothing to migrate
        // from.
        LevelsManagerWithLocations();
        EXPECT_EQ(CompletedLevels(), c.completed);
        for (const std::string& level : c.completed) EXPECT_TRUE(Statistics().IsLevelComplete(level)) << level;
        // The map is saved even when nothing was marked, so the next start does not migrate.
        EXPECT_TRUE(Save().KeyExists("common_levels_progress"));
        // front() must not be called on the empty list of the first case.
        if (!c.completed.empty()) {
            EXPECT_EQ(Statistics().ProgressForLevel(c.completed.front()), CommonLevelSaveInfo::CompletedDefault);
        }
    }
}

// First the saved place is there but no levels manager, so nothing is marked and no map is
// written, which leaves the migration open for a later start. Then one unfinished record is enough
// to block it: the place is still at location 2, yet b1 stays the only record.
TEST_F(StatisticsManagerTest, NoMigrationWithoutALevelsManagerOrWithRecordsAlready) {
    Statistics().SetCurrentLocationIndex(2);
    Restart();
    EXPECT_TRUE(Statistics().LevelsProgress().empty());
    EXPECT_FALSE(TestLevelsManager::HasInstance()) << "the statistics must not create the levels manager";
    EXPECT_FALSE(Save().KeyExists("common_levels_progress"));

    Statistics().SaveLevelProgress("b1", {0.5f, false, 1});
    Restart();
    LevelsManagerWithLocations();
    EXPECT_EQ(Statistics().LevelsProgress(), (Records{{"b1", {0.5f, false, 1}}}));
}

// A levels manager that reads the statistics while it is being created.
class EagerLevelsManager : public TestLevelsManager {
    ENGINE_CLASS(EagerLevelsManager, TestLevelsManager)

public:
    // The order matters: the locations are set before the statistics are touched, so the only
    // thing that can hold the migration back is that this manager is still being created.
    void Initialize() override {
        TestLevelsManager::Initialize();
        SetCurrentLocationsSettings(locations);
        StatisticsManager::Instance();
    }
    // Static because AddComponent creates the component without arguments; the test must fill it
    // before that call.
    inline static TestLocationsSettings* locations = nullptr;
};
ENGINE_REGISTER(EagerLevelsManager);

// Starting the statistics from within the levels manager's own Initialize must neither migrate nor
// write the map. Place (2, 0) would otherwise mark t1 as completed.
TEST_F(StatisticsManagerTest, NoMigrationWhileTheLevelsManagerIsBeingCreated) {
    Statistics().SetCurrentLocationIndex(2);
    Restart();
    EagerLevelsManager::locations = engine::CurrentObjects().Create<TestLocationsSettings>();
    EagerLevelsManager::locations->SetLocations({{"t1"}}, {{"a1"}});
    engine::GameObject::Create("TestLevelsManager")->AddComponent<EagerLevelsManager>();
    ASSERT_NE(dynamic_cast<EagerLevelsManager*>(TestLevelsManager::Instance()), nullptr);
    // The test has not used the statistics since the restart, so an instance here shows that
    // Initialize really did start them.
    EXPECT_TRUE(StatisticsManager::HasInstance());
    EXPECT_FALSE(Statistics().IsLevelComplete("t1"));
    EXPECT_FALSE(Save().KeyExists("common_levels_progress"));
    // Cleared so that no later test picks up a settings object made in this one.
    EagerLevelsManager::locations = nullptr;
}

// The levels manager exists but has no settings. That is a warning and not an empty result: saving
// an empty map here would stop the migration in later runs, so the key must stay absent.
TEST_F(StatisticsManagerTest, ALevelsManagerWithoutLocationsLeavesTheMapForALaterRun) {
    Statistics().SetCurrentLocationIndex(1);
    Restart();
    TestLevelsManager::Instance();
    Statistics();
    ExpectWarnings(1, "no locations settings");
    EXPECT_FALSE(Save().KeyExists("common_levels_progress"));
}

}  // namespace
