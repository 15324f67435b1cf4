#pragma once
// One drag report of the touch-drag reader, raised in a physics step. Screen pixels, origin
// bottom-left, y up; the two directions are zero when their vector is 1e-5 long or shorter.
#include "engine/math/Vector2.h"

struct NewInputInfo {
    // The tracked finger's current position.
    engine::Vector2 MousePosition;
    // The direction of RealDelta.
    engine::Vector2 FrameDelta;
    // Current position minus the smoothed previous position.
    engine::Vector2 RealDelta;
    // The direction of FullOffset.
    engine::Vector2 Direction;
    // Current position minus the press point.
    engine::Vector2 FullOffset;
    // The length of FullOffset.
    float Magnitude = 0;
};
