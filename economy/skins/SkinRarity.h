#pragma once
// The rarity strings of skin assets, reported unchanged as "skin_rarity".
// The factory panel offers "epic" skins apart from the others.
#include <string>

class SkinRarity {
public:
    inline static const std::string Common = "common";
    inline static const std::string Epic = "epic";
};
