#pragma once
// Stand-in for the weapon skins' look data: empty for now; the weapon template, the menu
// panel item and the preview offsets come with the weapons.
#include "economy/skins/SkinInfo.h"

class WeaponRewardSkinInfo : public SkinInfo {};
