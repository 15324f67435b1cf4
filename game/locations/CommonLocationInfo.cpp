/*
 * Picks a location's level by index, by default the saved one, and numbers its entries.
 */
#include "game/locations/CommonLocationInfo.h"

#include "engine/core/FieldCodec.h"
#include "framework/statistics/StatisticsManager.h"
#include "framework/values/ListUtills.h"

void CommonLocationInfo::DeclareFields(engine::FieldList<CommonLocationInfo>& fields) {
    fields.Add("LocationName", &CommonLocationInfo::LocationName)
        .Add("LocationSprite", &CommonLocationInfo::LocationSprite)
        .Add("EnvironmentColor", &CommonLocationInfo::EnvironmentColor)
        .Add("SkyboxMaterial", &CommonLocationInfo::SkyboxMaterial)
        .Add("FogConfiguration", &CommonLocationInfo::FogConfiguration)
        .Add("LevelInfos", &CommonLocationInfo::LevelInfos)
        .Add("CameraColor", &CommonLocationInfo::CameraColor);
}

CommonLevelInfo* CommonLocationInfo::CurrentLevel() { return LevelByIndex(StatisticsManager::Instance().CurrentLocationLevelIndex()); }

CommonLevelInfo* CommonLocationInfo::LevelByIndex(int index) {
    // Checked first: an empty list has no valid index to bring the number into.
    if (LevelInfos.empty()) return nullptr;
    // An index past the end wraps round: with 5 levels, 7 picks entry 2.
    return &LevelInfos[static_cast<std::size_t>(ListUtills::ClampIndexByRemainder(LevelInfos, index))];
}

void CommonLocationInfo::Refresh(int& number, bool isForce) {
    // The counter belongs to the caller: starting from 0, three levels get 1, 2 and 3, and the
    // next location continues with 4.
    for (CommonLevelInfo& level : LevelInfos) level.Refresh(++number, isForce);
}
