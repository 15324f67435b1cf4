#pragma once
// The frame delta of a chosen clock. Inside a physics step the scaled delta is the step.
#include "framework/time/TimeUpdateType.h"

class TimeUtils {
public:
    // Default: the scaled frame delta; Fixed: the physics step; Unscaled: the real frame delta;
    // None (and a number outside the list, reported): 0.
    static float DeltaTime(TimeUpdateType updateType);
};
