#pragma once
// Stand-in for the locations settings asset: the tutorial locations, played once, then the
// main locations, repeated in order without end. Only the lookup by index is here; the
// current place, level numbering and refresh come with the level road.
#include <utility>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/ClassInfo.h"
#include "framework/standins/CommonLocationInfo.h"

class CommonLocationsSettings : public engine::Asset {
    ENGINE_CLASS(CommonLocationsSettings, engine::Asset)

public:
    static void DeclareFields(engine::FieldList<CommonLocationsSettings>& fields);

    // Tutorial location `index`, else main location (index - tutorial count) modulo their
    // count; null for a negative index or when there is no such location at all.
    const CommonLocationInfo* LocationByIndex(int index) const;

    const std::vector<CommonLocationInfo>& TutorialLocationInfos() const { return _tutorialLocationInfos; }
    const std::vector<CommonLocationInfo>& LocationInfos() const { return _locationInfos; }
    void SetLocations(std::vector<CommonLocationInfo> tutorialLocationInfos, std::vector<CommonLocationInfo> locationInfos) {
        _tutorialLocationInfos = std::move(tutorialLocationInfos);
        _locationInfos = std::move(locationInfos);
    }

private:
    std::vector<CommonLocationInfo> _tutorialLocationInfos;
    std::vector<CommonLocationInfo> _locationInfos;
};
