/*
 * Declares the fields of one background entry: the screen ratio it suits, the sprite link and the
 * last recorded guid.
 */
#include "framework/loading/LoadingSpriteData.h"

#include "engine/core/FieldCodec.h"

namespace GameLoading {

void LoadingSpriteData::DeclareFields(engine::FieldList<LoadingSpriteData>& fields) {
    fields.Add("AspectRatio", &LoadingSpriteData::AspectRatio)
        .Add("SpriteAsset", &LoadingSpriteData::SpriteAsset)
        .Add("_lastGuid", &LoadingSpriteData::_lastGuid);
}

}  // namespace GameLoading
