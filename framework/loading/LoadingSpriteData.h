#pragma once
// A background image of the loading screen for one screen shape.
#include <string>

#include "framework/assets/ResourceAssetLink.h"

namespace GameLoading {

struct LoadingSpriteData {
    static void DeclareFields(engine::FieldList<LoadingSpriteData>& fields);

    // Screen height divided by width.
    float AspectRatio = 0;
    Quenlow::ResourcesFramework::ResourceAssetLink SpriteAsset;
    std::string _lastGuid;
};

}  // namespace GameLoading
