#pragma once
// The reward-type strings a reward's RewardType() answers (skins answer their skin-type string
// instead of Skin). Money widgets and the chest popup tell currency rewards by "Main".
#include <string>

class RewardTypes {
public:
    inline static const std::string CurrencyMain = "Main";
    inline static const std::string Skin = "Skin";
    inline static const std::string Key = "Key";
    inline static const std::string Chest = "Chest";
};
