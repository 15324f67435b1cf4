#pragma once
// A request to build a level. No location stands for the current location of the saved place,
// no level for that location's current level. The location and level are records of the levels
// manager's locations settings, held by address: the settings asset lives for the run and its
// lists do not change while the game runs. Default() is a new request on every call, so a
// caller that fills one in never changes the next caller's.
#include "engine/core/Task.h"
#include "game/levels/CommonLevelCreateConfig.h"

struct CommonLocationInfo;
struct CommonLevelInfo;

class CommonCreateLevelInfo {
public:
    CommonLocationInfo* LocationInfo = nullptr;
    CommonLevelInfo* LevelInfo = nullptr;
    CommonLevelCreateConfig Config = CommonLevelCreateConfig::All;
    // A replayed level is numbered by its place in the location lists and moves no counter
    // when won.
    bool IsLevelReplay = false;
    bool ShouldLoadAsync = false;
    // Nothing in the game sets or reads it.
    engine::Task<> LoadingTask;

    // No location, no level, every flag, no replay.
    static CommonCreateLevelInfo Default() { return CommonCreateLevelInfo(); }
};
