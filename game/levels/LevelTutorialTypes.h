#pragma once
// A level's tutorial kind, set in its template; any kind but None makes a tutorial level.
#include <string>

class LevelTutorialTypes {
public:
    inline static const std::string None = "None";
    inline static const std::string Default = "Default";
    inline static const std::string EightInput = "EightInput";
    inline static const std::string TapInput = "TapInput";
};
