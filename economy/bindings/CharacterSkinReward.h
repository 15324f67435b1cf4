#pragma once
// A fighter skin: a skin reward of the "char" family with the fighter's look data.
// Content names this class in the skin assets listed by the family's settings.
#include "economy/bindings/CharacterSkinHandler.h"
#include "economy/skins/SkinRewardSOBase.h"
#include "economy/standins/CharacterSkinInfo.h"

class CharacterSkinReward : public SkinRewardSOBase<CharacterSkinHandler, CharacterSkinInfo> {
    using SkinBase = SkinRewardSOBase<CharacterSkinHandler, CharacterSkinInfo>;
    ENGINE_CLASS(CharacterSkinReward, SkinBase)

public:
    CharacterSkinHandler& Handler() const override { return CharacterSkinHandler::Instance(); }
};
