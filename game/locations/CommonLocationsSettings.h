#pragma once
// The locations and levels sequence: tutorial locations, played once from the first start, then
// the main locations, repeated in list order without end. The player's place is two saved
// integers of the statistics (location index, level index within it); the location index only
// grows and is mapped onto the two lists here. Reading CurrentLocation may move the saved place
// past finished or empty locations (both values saved at once).
// The lists are content: records are handed out by address and the lists must not change
// while the game runs. Validate() reports content the sequence cannot use: a location without
// levels (skipped) and main locations without any level (the sequence then ends after the
// tutorials). The level counts are computed on first read and kept for the asset's life.
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/ClassInfo.h"
#include "framework/levels/ICommonLocationsSettings.h"
#include "framework/singletons/Lifecycle.h"
#include "game/locations/CommonLocationInfo.h"

class CommonLocationsSettings : public engine::Asset, public ICommonLocationsSettings, public IRefreshable {
    ENGINE_CLASS(CommonLocationsSettings, engine::Asset)

public:
    static void DeclareFields(engine::FieldList<CommonLocationsSettings>& fields);

    // The location of the saved place, after moving the place past locations whose levels are
    // all played or that have none. Null (with an error line) when no location with levels is
    // found within one pass over every location.
    CommonLocationInfo* CurrentLocation();
    // The location after the saved one; does not touch the saved place.
    CommonLocationInfo* NextLocation();
    // Tutorial location `index`, else main location |index - tutorial count| modulo their count.
    // Null for a negative index (with an error line) and when there is no such location.
    CommonLocationInfo* LocationByIndex(int index);
    bool IsTutorialIndex(int index) const { return index < static_cast<int>(_tutorialLocationInfos.size()); }
    bool IsTutorialSequence();

    bool UseAnotherCounterForBonusLevel() const { return _useAnotherCounterForBonusLevel; }
    std::vector<CommonLocationInfo>& LocationInfos() { return _locationInfos; }
    std::vector<CommonLocationInfo>& TutorialLocationInfos() { return _tutorialLocationInfos; }
    int TutorialLevelsCount();
    // Tutorial and main levels together.
    int LevelsCount();

    // The index over `infos` of `level` in `location`: the levels of the locations before it
    // plus the level's position. Not found (isFounded false): the levels before `location`, or
    // of the whole list when `location` is not in it.
    int LevelIndexInLocation(const std::vector<CommonLocationInfo>& infos, const CommonLocationInfo* location,
                             const CommonLevelInfo* level, bool& isFounded) const;
    // 1-based over the tutorial levels first, then the main levels.
    int LevelNumber(const CommonLocationInfo* location, const CommonLevelInfo* level) const;
    // The first main level named exactly `levelName`, with its location; tutorials are not
    // searched. Null and null when there is none.
    CommonLevelInfo* LevelInfoByName(const std::string& levelName, CommonLocationInfo*& location);

    // Numbers every level from 1 over tutorials then main locations (a content-editing step;
    // nothing at run time calls it). Both flags behave the same.
    void RefreshLocations(bool isForce);
    void Refresh() override { RefreshLocations(false); }
    void ForceRefresh() { RefreshLocations(true); }

    // One error line per fault found; false when the main locations hold no level at all.
    bool Validate() const;

    // For the framework's statistics.
    int DistinctLocationsCount() const override;
    std::vector<std::string> LevelNamesAt(int index) const override;

private:
    const CommonLocationInfo* FindLocation(int index) const;

    std::vector<CommonLocationInfo> _tutorialLocationInfos;
    std::vector<CommonLocationInfo> _locationInfos;
    bool _useAnotherCounterForBonusLevel = false;
    std::optional<int> _levelsCount;
    std::optional<int> _tutorialLevelsCount;
};
