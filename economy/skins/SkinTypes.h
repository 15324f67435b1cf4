#pragma once
// The skin-type strings of skin assets; a skin's RewardType is its skin type. The game's shop
// tells the weapon section by "weapon".
#include <string>

class SkinTypes {
public:
    inline static const std::string Default = "default";
    inline static const std::string CharacterSkin = "character_skin";
    inline static const std::string Weapon = "weapon";
};
