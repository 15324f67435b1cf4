#pragma once
// The rarity strings of skin assets, reported unchanged as "skin_rarity".
#include <string>

class SkinRarity {
public:
    inline static const std::string Common = "common";
    inline static const std::string Epic = "epic";
};
