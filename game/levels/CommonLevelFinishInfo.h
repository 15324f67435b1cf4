#pragma once
// The outcome of a level, raised with the level's finish event. A level makes one on first
// need (through its DefaultFinishInfo, which a subclass may give a richer type) and keeps it.
#include <string>

class CommonLevelFinishInfo {
public:
    virtual ~CommonLevelFinishInfo() = default;

    bool IsWin = false;
    // Not filled by the game; stays empty.
    std::string FinishType;
};
