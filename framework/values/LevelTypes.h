#pragma once
// The values of a level's type, set in content; compared as exact, case-sensitive
// strings.
#include <string>

class LevelTypes {
public:
    inline static const std::string Normal = "Normal";
    inline static const std::string Bonus = "Bonus";
    inline static const std::string Boss = "Boss";
    inline static const std::string Start = "Start";
    inline static const std::string Finish = "Finish";
};
