#pragma once
// Which clock a wait or a delta follows. The values are stored in content and settings, so
// they never change.
enum class TimeUpdateType {
    None = 0,
    Default = 1,   // scaled time
    Fixed = 2,     // the physics step; waits on it count scaled seconds
    Unscaled = 3,  // real time
};
