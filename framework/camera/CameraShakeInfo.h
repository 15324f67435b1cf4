#pragma once
// One camera shake: how long, how far the camera is thrown each frame, and how fast that
// distance fades. Plain data; the controller keeps its own copy while it shakes.
#include "engine/core/ClassInfo.h"

struct CameraShakeInfo {
    float Duration = 0;        // seconds
    float Amount = 0;          // world units, the radius of each frame's random offset
    float DecreaseFactor = 0;  // Amount lost per second, down to 0
    bool IsUnscale = false;    // counts real time instead of scaled time

    // A fresh value on every call: 0.2 s of 0.1 units that does not fade, on scaled time.
    static constexpr CameraShakeInfo Default() { return {0.2f, 0.1f, 0.0f, false}; }

    friend constexpr bool operator==(const CameraShakeInfo&, const CameraShakeInfo&) = default;

    static void DeclareFields(engine::FieldList<CameraShakeInfo>& fields);
};
