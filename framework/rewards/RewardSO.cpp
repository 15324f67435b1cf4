/*
 * Binds the sprite and widget references to their content names; the multiplier is not among the
 * declared fields.
 */
#include "framework/rewards/RewardSO.h"

#include "engine/core/FieldCodec.h"

namespace Quenlow::ResourcesFramework {

void RewardSO::DeclareFields(engine::FieldList<RewardSO>& fields) {
    fields.Add("_sprite", &RewardSO::_sprite).Add("_uiElement", &RewardSO::_uiElement);
}

}  // namespace Quenlow::ResourcesFramework
