#pragma once
// Applies physics presets to the current runtime: its solver settings and its fixed step
// (both take effect from the next fixed step). Switching a body's collision activity waits
// for rigid bodies and colliders.
#include "engine/math/PhysicsSettings.h"
#include "framework/values/PhysicsSetupInfo.h"

class PhysicsUtils {
public:
    // Fills each negative field of info with the current value, then sets all three.
    static void Apply(PhysicsSetupInfo& info);
};
