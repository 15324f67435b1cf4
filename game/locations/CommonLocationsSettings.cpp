/*
 * Maps one ever-growing location index onto two lists and keeps the player's saved place on a
 * location that still has a level to play. Index lookups go through FindLocation, which never
 * logs; LocationByIndex adds the error line for negative indexes and hands out a mutable record.
 * CurrentLocation combines that lookup with the place held by StatisticsManager and writes the
 * place back when it has to move on. Level counting and numbering walk the same lists, tutorials
 * before main locations, so numbers follow the order of play.
 */
#include "game/locations/CommonLocationsSettings.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/FieldCodec.h"
#include "engine/log/Log.h"
#include "engine/text/TextFormat.h"
#include "framework/statistics/StatisticsManager.h"
#include "framework/values/ListUtills.h"

ENGINE_REGISTER(CommonLocationsSettings);

namespace {

// Adds up in 64 bits and caps the result at the largest int, so the narrowing cast cannot wrap to
// a negative count.
int LevelsIn(const std::vector<CommonLocationInfo>& locations) {
    std::int64_t sum = 0;
    for (const CommonLocationInfo& location : locations) sum += static_cast<std::int64_t>(location.LevelInfos.size());
    return static_cast<int>(std::min<std::int64_t>(sum, std::numeric_limits<int>::max()));
}

}  // namespace

// Only content is declared here; the two cached level counts are left out, being derived from the
// lists on first read.
void CommonLocationsSettings::DeclareFields(engine::FieldList<CommonLocationsSettings>& fields) {
    fields.Add("_tutorialLocationInfos", &CommonLocationsSettings::_tutorialLocationInfos)
        .Add("_locationInfos", &CommonLocationsSettings::_locationInfos)
        .Add("_useAnotherCounterForBonusLevel", &CommonLocationsSettings::_useAnotherCounterForBonusLevel);
}

// Tutorial positions are used as they are and only the rest wraps. With 2 tutorials and 3 main
// locations, index 1 is the second tutorial, index 2 the first main location, and index 7 gives (7
// - 2) % 3 = 2, the third main location.
const CommonLocationInfo* CommonLocationsSettings::FindLocation(int index) const {
    if (index < 0) return nullptr;
    const auto position = static_cast<std::size_t>(index);
    if (position < _tutorialLocationInfos.size()) return &_tutorialLocationInfos[position];
    // Also keeps the modulo below from dividing by zero when there are only tutorials.
    if (_locationInfos.empty()) return nullptr;
    // In 64 bits: the index less the tutorial count never overflows.
    const std::int64_t mainIndex = static_cast<std::int64_t>(index) - static_cast<std::int64_t>(_tutorialLocationInfos.size());
    return &_locationInfos[static_cast<std::size_t>(mainIndex % static_cast<std::int64_t>(_locationInfos.size()))];
}

CommonLocationInfo* CommonLocationsSettings::LocationByIndex(int index) {
    if (index < 0) {
        engine::LogError(engine::Format("CommonLocationsSettings '{0}': location index {1} is negative; no location", GetName(), index));
        return nullptr;
    }
    // Casting const away is sound here because this method is itself non-const, so the lists it
    // points into are mutable.
    return const_cast<CommonLocationInfo*>(FindLocation(index));
}

// Example: the saved place is location 1, level 3, where location 1 has 3 levels, location 2 none
// and location 3 two. The first turn moves to (2, 0), the second to (3, 0), and the third returns
// location 3.
CommonLocationInfo* CommonLocationsSettings::CurrentLocation() {
    StatisticsManager& statistics = StatisticsManager::Instance();
    // After the first move the level index is 0, so the loop then passes only locations without
    // levels; with one main level anywhere it ends within one pass over every location. The
    // bound stops content without one (which Validate reports) from saving for ever.
    const int turns = DistinctLocationsCount() + 1;
    for (int turn = 0; turn < turns; ++turn) {
        const int locationIndex = statistics.CurrentLocationIndex();
        CommonLocationInfo* location = LocationByIndex(locationIndex);
        if (location == nullptr) break;
        // The level index is valid from 0 to the level count less one. A negative one turns into a
        // huge unsigned value, so it counts as finished and the place moves on.
        if (static_cast<std::size_t>(statistics.CurrentLocationLevelIndex()) < location->LevelInfos.size()) return location;
        statistics.SetCurrentLocationLevelIndex(0);
        statistics.SetCurrentLocationIndex(locationIndex + 1);
    }
    // Reached when the lookup gave nothing or the turns ran out. The index in the message is read
    // again, so it is the place after any moves made above.
    engine::LogError(engine::Format("CommonLocationsSettings '{0}': no location with levels at or after location index {1}; "
                                    "there is no current location",
                                    GetName(), statistics.CurrentLocationIndex()));
    return nullptr;
}

CommonLocationInfo* CommonLocationsSettings::NextLocation() {
    // Adding in 64 bits keeps the step past the largest int from overflowing; the cap then repeats
    // that last index.
    const std::int64_t next = static_cast<std::int64_t>(StatisticsManager::Instance().CurrentLocationIndex()) + 1;
    return LocationByIndex(static_cast<int>(std::min<std::int64_t>(next, std::numeric_limits<int>::max())));
}

bool CommonLocationsSettings::IsTutorialSequence() { return IsTutorialIndex(StatisticsManager::Instance().CurrentLocationIndex()); }

int CommonLocationsSettings::TutorialLevelsCount() {
    // The optional tells "not counted yet" from a count of 0, so an empty list is counted once as
    // well.
    if (!_tutorialLevelsCount) _tutorialLevelsCount = LevelsIn(_tutorialLocationInfos);
    return *_tutorialLevelsCount;
}

int CommonLocationsSettings::LevelsCount() {
    // Going through TutorialLevelsCount fills that cache too.
    if (!_levelsCount) _levelsCount = TutorialLevelsCount() + LevelsIn(_locationInfos);
    return *_levelsCount;
}

// Location and level are matched by address, so a copy of a record is not found. With locations of
// 3 and 4 levels, the level at position 2 of the second gives 3 + 2 = 5.
int CommonLocationsSettings::LevelIndexInLocation(const std::vector<CommonLocationInfo>& infos, const CommonLocationInfo* location,
                                                  const CommonLevelInfo* level, bool& isFounded) const {
    isFounded = false;
    int sum = 0;
    for (const CommonLocationInfo& info : infos) {
        if (&info != location) {
            sum += static_cast<int>(info.LevelInfos.size());
            continue;
        }
        for (std::size_t p = 0; p < info.LevelInfos.size(); ++p) {
            if (&info.LevelInfos[p] != level) continue;
            isFounded = true;
            return sum + static_cast<int>(p);
        }
        return sum;
    }
    return sum;
}

// For a main location the tutorial search finds nothing and returns the size of the whole tutorial
// list, which serves as the offset. With 3 tutorial levels and a first main location of 5,
// position 1 in the second main location gives 3 + (5 + 1) + 1 = 10.
int CommonLocationsSettings::LevelNumber(const CommonLocationInfo* location, const CommonLevelInfo* level) const {
    bool found = false;
    const int tutorial = LevelIndexInLocation(_tutorialLocationInfos, location, level, found);
    if (found) return tutorial + 1;
    return tutorial + LevelIndexInLocation(_locationInfos, location, level, found) + 1;
}

CommonLevelInfo* CommonLocationsSettings::LevelInfoByName(const std::string& levelName, CommonLocationInfo*& location) {
    for (CommonLocationInfo& info : _locationInfos) {
        for (CommonLevelInfo& level : info.LevelInfos) {
            if (level.Name != levelName) continue;
            location = &info;
            return &level;
        }
    }
    location = nullptr;
    return nullptr;
}

// One counter is passed by reference through both loops, so main numbering goes on where the
// tutorials stopped: after 3 tutorial levels the first main level gets 4. Swapping the loops would
// break the match with LevelNumber.
void CommonLocationsSettings::RefreshLocations(bool isForce) {
    int number = 0;
    for (CommonLocationInfo& location : _tutorialLocationInfos) location.Refresh(number, isForce);
    for (CommonLocationInfo& location : _locationInfos) location.Refresh(number, isForce);
}

// An empty location is logged but does not change the result, since CurrentLocation steps over it.
// Only the total of the main lists decides.
bool CommonLocationsSettings::Validate() const {
    auto reportEmpty = [this](const std::vector<CommonLocationInfo>& list, const char* kind) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!list[i].LevelInfos.empty()) continue;
            engine::LogError(engine::Format("CommonLocationsSettings '{0}': {1} location {2} '{3}' has no levels; it is skipped",
                                            GetName(), kind, i, list[i].LocationName));
        }
    };
    reportEmpty(_tutorialLocationInfos, "tutorial");
    reportEmpty(_locationInfos, "main");
    if (LevelsIn(_locationInfos) > 0) return true;
    engine::LogError(engine::Format("CommonLocationsSettings '{0}': the main locations hold no level; no level can be built "
                                    "after the tutorials",
                                    GetName()));
    return false;
}

// Counts list entries without comparing them. CurrentLocation takes its limit of turns from this.
int CommonLocationsSettings::DistinctLocationsCount() const {
    return static_cast<int>(_tutorialLocationInfos.size() + _locationInfos.size());
}

// Uses FindLocation directly, so a negative index gives an empty list without an error line, and
// an index past both lists wraps like elsewhere.
std::vector<std::string> CommonLocationsSettings::LevelNamesAt(int index) const {
    std::vector<std::string> names;
    if (const CommonLocationInfo* location = FindLocation(index))
        for (const CommonLevelInfo& level : location->LevelInfos) names.push_back(level.Name);
    return names;
}
