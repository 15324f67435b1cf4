#pragma once
// A weapon skin: a skin reward of the "weapon" family with the weapon's look data.
// It becomes a factory reward (shown on the menu's rewards panel) with the panel.
#include "economy/bindings/WeaponSkinHandler.h"
#include "economy/skins/SkinRewardSOBase.h"
#include "economy/standins/WeaponRewardSkinInfo.h"

class WeaponSkinReward : public SkinRewardSOBase<WeaponSkinHandler, WeaponRewardSkinInfo> {
    using SkinBase = SkinRewardSOBase<WeaponSkinHandler, WeaponRewardSkinInfo>;
    ENGINE_CLASS(WeaponSkinReward, SkinBase)

public:
    WeaponSkinHandler& Handler() const override { return WeaponSkinHandler::Instance(); }
};
