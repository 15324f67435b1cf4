/*
 * Checks how a saved pair of indices, one for the location and one for the level in it, becomes a
 * playable place in a sequence that runs through the tutorial locations once and then cycles
 * through the main ones. Tests build settings from JSON, write a place into the statistics, call
 * the settings and then compare both the returned location and the saved place, because
 * CurrentLocation() can move that place on. Level numbering, lookup by name, refreshing and
 * validation are checked on the same small example. Expected error lines are claimed right after
 * the call that logs them.
 */
#include "game/locations/CommonLocationsSettings.h"

#include <climits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/statistics/StatisticsManager.h"
#include "game/levels/CommonCreateLevelInfo.h"
#include "tests/support/ConfigureFields.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using json = nlohmann::json;

// The saved place lives in the StatisticsManager, not in the settings, so two settings objects in
// one test share it, and what one call leaves there is the start of the next unless Place()
// overwrites it.
class CommonLocationsSettingsTest : public RuntimeFixture {
protected:
    // The entries start as a JSON array, so a location without levels gets an empty list and not a
    // null value. Levels carry only a name; their other fields keep their defaults.
    static json Location(const std::string& name, const std::vector<std::string>& levels) {
        json entries = json::array();
        for (const std::string& level : levels) entries.push_back({{"Name", level}});
        return {{"LocationName", name}, {"LevelInfos", entries}};
    }
    // Each call creates a separate object through the current object store, so a test can hold
    // valid and broken settings side by side.
    CommonLocationsSettings& Settings(json tutorial, json main) {
        auto* settings = engine::CurrentObjects().Create<CommonLocationsSettings>();
        settings->SetName("Locations");
        testsupport::ConfigureFields(*settings, {{"_tutorialLocationInfos", tutorial}, {"_locationInfos", main}});
        return *settings;
    }
    // Two tutorial locations of three levels, then main A (a1, a2) and B (b1).
    CommonLocationsSettings& Example() {
        return Settings({Location("T0", {"t0a", "t0b", "t0c"}), Location("T1", {"t1a", "t1b", "t1c"})},
                        {Location("A", {"a1", "a2"}), Location("B", {"b1"})});
    }
    StatisticsManager& Statistics() { return StatisticsManager::Instance(); }
    // The level index may lie past the end of the location; that is how a test describes a
    // location whose levels are all finished.
    void Place(int locationIndex, int levelIndex) {
        Statistics().SetCurrentLocationIndex(locationIndex);
        Statistics().SetCurrentLocationLevelIndex(levelIndex);
    }
    std::pair<int, int> SavedPlace() { return {Statistics().CurrentLocationIndex(), Statistics().CurrentLocationLevelIndex()}; }
};

TEST_F(CommonLocationsSettingsTest, IndicesMapOntoTheTutorialsOnceAndThenTheMainLocationsInTurn) {
    CommonLocationsSettings& settings = Example();
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "T0"}, {1, "T1"}, {2, "A"}, {3, "B"}, {4, "A"}, {5, "B"}, {INT_MAX, "B"},
    };
    // Past the two tutorials the main location is (index - 2) % 2: index 5 gives 3 % 2 = 1, which
    // is B, and INT_MAX gives 2147483645 % 2 = 1, B again.
    for (const auto& [index, name] : cases) {
        const CommonLocationInfo* location = settings.LocationByIndex(index);
        ASSERT_NE(location, nullptr) << index;
        EXPECT_EQ(location->LocationName, name) << index;
        EXPECT_EQ(settings.IsTutorialIndex(index), index < 2) << index;
    }
    EXPECT_EQ(settings.LocationByIndex(-1), nullptr);
    ExpectErrors(1, "location index -1 is negative");

    // Index 3 is B, so the next index is 4 and (4 - 2) % 2 = 0 wraps round to A.
    Place(3, 0);
    EXPECT_EQ(settings.NextLocation()->LocationName, "A");
    EXPECT_EQ(SavedPlace(), std::make_pair(3, 0)) << "the next location leaves the saved place alone";
    EXPECT_FALSE(settings.IsTutorialSequence());
    Place(1, 2);
    EXPECT_TRUE(settings.IsTutorialSequence());
}

TEST_F(CommonLocationsSettingsTest, ALevelIndexAtTheEndOfItsLocationMovesThePlaceOnAndSavesBoth) {
    CommonLocationsSettings& settings = Example();
    // T0 has levels 0 to 2, so level index 3 means it is finished and the place becomes location
    // 1, level 0.
    Place(0, 3);
    CommonLocationInfo* location = settings.CurrentLocation();
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->LocationName, "T1");
    EXPECT_EQ(location->CurrentLevel()->Name, "t1a");
    // Index 3 wrapped over three levels would also give t1a, so this pair is what proves that the
    // level index was reset.
    EXPECT_EQ(SavedPlace(), std::make_pair(1, 0));

    // Past the last main location the choice cycles while the index keeps growing.
    Place(3, 1);
    EXPECT_EQ(settings.CurrentLocation()->LocationName, "A");
    EXPECT_EQ(SavedPlace(), std::make_pair(4, 0));
}

TEST_F(CommonLocationsSettingsTest, LevelIndicesWrapByTheirAbsoluteValue) {
    CommonLocationsSettings& settings = Example();
    CommonLocationInfo& location = settings.TutorialLocationInfos()[0];
    // The rule is |index| % 3, not a wrap from the end: -1 gives t0b, not t0c. The absolute value
    // of INT_MIN is 2147483648, which does not fit an int; its remainder by 3 is 2, so t0c.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "t0a"}, {2, "t0c"}, {3, "t0a"}, {4, "t0b"}, {-1, "t0b"}, {-3, "t0a"}, {INT_MIN, "t0c"},
    };
    for (const auto& [index, name] : cases) EXPECT_EQ(location.LevelByIndex(index)->Name, name) << index;
    CommonLocationInfo empty;
    // With no levels there is nothing to divide by, so the answer is null, not a wrapped index.
    EXPECT_EQ(empty.LevelByIndex(0), nullptr);
    EXPECT_EQ(empty.CurrentLevel(), nullptr);
}

TEST_F(CommonLocationsSettingsTest, LevelsAreNumberedOverTheTutorialsFirstThenTheMainLocations) {
    CommonLocationsSettings& settings = Example();
    auto& tutorials = settings.TutorialLocationInfos();
    auto& main = settings.LocationInfos();
    EXPECT_EQ(settings.TutorialLevelsCount(), 6);
    EXPECT_EQ(settings.LevelsCount(), 9);
    // Numbers start at 1 and count all levels before: the third level of T1 is 3 + 2 + 1 = 6, and
    // b1 is 6 + 2 + 1 = 9.
    EXPECT_EQ(settings.LevelNumber(&tutorials[0], &tutorials[0].LevelInfos[0]), 1);
    EXPECT_EQ(settings.LevelNumber(&tutorials[1], &tutorials[1].LevelInfos[2]), 6);
    EXPECT_EQ(settings.LevelNumber(&main[0], &main[0].LevelInfos[0]), settings.TutorialLevelsCount() + 1);
    EXPECT_EQ(settings.LevelNumber(&main[1], &main[1].LevelInfos[0]), 9);

    bool found = true;
    // This index starts at 0 and counts only within the list passed in: the two levels of A come
    // before b1, so 2.
    EXPECT_EQ(settings.LevelIndexInLocation(main, &main[1], &main[1].LevelInfos[0], found), 2);
    EXPECT_TRUE(found);
    // A level that is not in its location counts the levels before the location.
    EXPECT_EQ(settings.LevelIndexInLocation(main, &main[1], &main[0].LevelInfos[0], found), 2);
    // The index is 2 here as well as for the real b1, so only the flag tells a hit from a miss.
    EXPECT_FALSE(found);
    // A location that is not in the list counts the whole list.
    EXPECT_EQ(settings.LevelIndexInLocation(main, &tutorials[0], &tutorials[0].LevelInfos[0], found), 3);
    EXPECT_FALSE(found);

    // The counts are kept from their first read.
    tutorials[0].LevelInfos.push_back({});
    main[0].LevelInfos.push_back({});
    // A fresh count would give 7 and 11.
    EXPECT_EQ(settings.TutorialLevelsCount(), 6);
    EXPECT_EQ(settings.LevelsCount(), 9);
}

TEST_F(CommonLocationsSettingsTest, TheLookupByNameSearchesTheMainLocationsOnlyAndExactly) {
    CommonLocationsSettings& settings = Example();
    CommonLocationInfo* location = nullptr;
    CommonLevelInfo* level = settings.LevelInfoByName("b1", location);
    ASSERT_NE(level, nullptr);
    // The result points into the settings' own lists and is not a copy.
    EXPECT_EQ(level, &settings.LocationInfos()[1].LevelInfos[0]);
    EXPECT_EQ(location, &settings.LocationInfos()[1]);
    for (const char* name : {"t0a", "B1", "b1 ", ""}) {
        // Set to a real location before each lookup, so the check shows that a miss clears the
        // caller's pointer.
        location = &settings.LocationInfos()[0];
        EXPECT_EQ(settings.LevelInfoByName(name, location), nullptr) << name;
        EXPECT_EQ(location, nullptr) << name;
    }
}

TEST_F(CommonLocationsSettingsTest, RefreshNumbersEveryLevelFromOneAndRemembersTemplateLinks) {
    CommonLocationsSettings& settings = Example();
    settings.LocationInfos()[0].LevelInfos[1].LevelPrefabAsset.AssetGuid = "0123456789abcdef0123456789abcdef";
    settings.Refresh();
    std::vector<int> numbers;
    for (auto* list : {&settings.TutorialLocationInfos(), &settings.LocationInfos()})
        for (const CommonLocationInfo& location : *list)
            for (const CommonLevelInfo& level : location.LevelInfos) numbers.push_back(level.Number);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    CommonLevelInfo& linked = settings.LocationInfos()[0].LevelInfos[1];
    EXPECT_EQ(linked._lastGuid, "0123456789abcdef0123456789abcdef");
    // An emptied link keeps the last GUID it had.
    linked.LevelPrefabAsset.AssetGuid.clear();
    settings.ForceRefresh();
    EXPECT_EQ(linked._lastGuid, "0123456789abcdef0123456789abcdef");
    // A level that never had a link keeps an empty value.
    EXPECT_EQ(settings.LocationInfos()[0].LevelInfos[0]._lastGuid, "");
}

TEST_F(CommonLocationsSettingsTest, ContentTheSequenceCannotUseIsReportedOnceAndTheLoopStaysBounded) {
    CommonLocationsSettings& good = Example();
    EXPECT_TRUE(good.Validate());

    CommonLocationsSettings& bad = Settings({Location("T", {"t1"}), Location("Nothing", {})}, {Location("Empty", {})});
    EXPECT_FALSE(bad.Validate());
    // Three fits the two locations without levels, Nothing and Empty, plus a main list that holds
    // no level, the one line the settings without locations get below.
    ExpectErrors(3);
    // Past the tutorial nothing can be played: the place moves through one pass over the
    // locations, then there is no current location.
    Place(0, 1);
    EXPECT_EQ(bad.CurrentLocation(), nullptr);
    ExpectErrors(1, "no location with levels");
    // Leaving T gives index 1, and one pass over the three locations can add at most 3. Without
    // such a bound the cycle over a main list of empty locations would never end.
    EXPECT_LE(Statistics().CurrentLocationIndex(), 4);
    EXPECT_EQ(Statistics().CurrentLocationLevelIndex(), 0);

    CommonLocationsSettings& none = Settings(json::array(), json::array());
    EXPECT_FALSE(none.Validate());
    ExpectErrors(1, "the main locations hold no level");
    EXPECT_EQ(none.CurrentLocation(), nullptr);
    ExpectErrors(1, "no location with levels");
}

TEST_F(CommonLocationsSettingsTest, EmptyLocationsArePassedOver) {
    CommonLocationsSettings& settings =
        Settings({Location("T", {"t1"}), Location("TEmpty", {})}, {Location("A", {"a1"}), Location("Empty", {}), Location("B", {"b1"})});
    // The indices are T 0, TEmpty 1, A 2, Empty 3 and B 4. Empty locations still use up an index,
    // so the saved place jumps from 0 to 2 and later from 2 to 4.
    Place(0, 1);
    EXPECT_EQ(settings.CurrentLocation()->LocationName, "A");
    EXPECT_EQ(SavedPlace(), std::make_pair(2, 0));
    Place(2, 1);
    EXPECT_EQ(settings.CurrentLocation()->LocationName, "B");
    EXPECT_EQ(SavedPlace(), std::make_pair(4, 0));
}

TEST_F(CommonLocationsSettingsTest, APlaceAtTheCountersCapStillGivesALocation) {
    CommonLocationsSettings& settings = Example();
    // Level index 5 is past the end of both A and B, so a move is attempted whichever of them the
    // cap falls on.
    Place(StatisticsManager::MaxSavedCount, 5);
    const CommonLocationInfo* location = settings.CurrentLocation();
    ASSERT_NE(location, nullptr);
    // The index cannot go past the cap: the move is refused with the statistics' line and the
    // capped place's location is used from its first level.
    ExpectErrors(1, "current_location_index");
    // Compared through the lookup and not by name, so the test holds whatever the value of the
    // cap.
    EXPECT_EQ(location, settings.LocationByIndex(StatisticsManager::MaxSavedCount));
    EXPECT_EQ(SavedPlace(), std::make_pair(StatisticsManager::MaxSavedCount, 0));
}

TEST_F(CommonLocationsSettingsTest, EachDefaultRequestIsANewOne) {
    CommonLocationInfo location;
    CommonCreateLevelInfo first = CommonCreateLevelInfo::Default();
    first.LocationInfo = &location;
    first.IsLevelReplay = true;
    first.Config = CommonLevelCreateConfig::None;
    // Made after the first request was changed, so a default shared between calls would show those
    // changes here.
    const CommonCreateLevelInfo second = CommonCreateLevelInfo::Default();
    EXPECT_EQ(second.LocationInfo, nullptr);
    EXPECT_EQ(second.LevelInfo, nullptr);
    EXPECT_FALSE(second.IsLevelReplay);
    EXPECT_FALSE(second.ShouldLoadAsync);
    EXPECT_EQ(second.Config, CommonLevelCreateConfig::All);
}

}  // namespace
