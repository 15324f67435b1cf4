#pragma once
// Names of the counters a condition widget compares; content refers to them by these
// exact texts.
#include <string>

class ConditionUiTypes {
public:
    inline static const std::string None = "None";
    inline static const std::string WinsCount = "WinsCount";
    inline static const std::string BattlesCount = "BattlesCount";
};
