#pragma once
// Stand-in for one location: its name and its ordered levels. The look of the location
// (sprite, colours, skybox, fog) comes with the level road.
#include <string>
#include <vector>

#include "engine/core/ClassInfo.h"
#include "framework/standins/CommonLevelInfo.h"

struct CommonLocationInfo {
    std::string LocationName;
    std::vector<CommonLevelInfo> LevelInfos;

    static void DeclareFields(engine::FieldList<CommonLocationInfo>& fields) {
        fields.Add("LocationName", &CommonLocationInfo::LocationName).Add("LevelInfos", &CommonLocationInfo::LevelInfos);
    }
};
