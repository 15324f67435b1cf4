#pragma once
// One location: its name and sprite for the location widgets, the look its levels get when
// they are built (ambient colour, skybox, fog), its ordered levels, and a camera colour that
// only SetCameraColor applies. Locations live inside the settings asset for the run.
#include <string>
#include <vector>

#include "engine/core/ClassInfo.h"
#include "engine/math/Color.h"
#include "engine/media/Sprite.h"
#include "engine/render/Material.h"
#include "framework/values/FogConfiguration.h"
#include "game/locations/CommonLevelInfo.h"

struct CommonLocationInfo {
    std::string LocationName;
    engine::Ref<engine::Sprite> LocationSprite;
    // The scene's ambient light colour while a level of this location is played.
    engine::Color EnvironmentColor;
    engine::Ref<engine::Material> SkyboxMaterial;
    ::FogConfiguration FogConfiguration;
    std::vector<CommonLevelInfo> LevelInfos;
    engine::Color CameraColor;

    static void DeclareFields(engine::FieldList<CommonLocationInfo>& fields);

    // The level at the saved level index (wrapped); null for a location without levels.
    CommonLevelInfo* CurrentLevel();
    // |index| modulo the level count; null for a location without levels.
    CommonLevelInfo* LevelByIndex(int index);
    // Numbers this location's levels on from `number`, which ends at the last one given.
    void Refresh(int& number, bool isForce);
};
