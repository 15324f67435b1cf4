#pragma once
// Applies physics presets to the current runtime: its solver settings and its fixed step
// (both take effect from the next fixed step), and switches one body in or out of the
// simulation.
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "framework/values/PhysicsSetupInfo.h"

class PhysicsUtils {
public:
    // Fills each negative field of info with the current value, then sets all three.
    static void Apply(PhysicsSetupInfo& info);
    // Active: dynamic, collider on, collisions detected. Not active: kinematic, collider off,
    // no collisions. A missing body or collider is reported and the other one still switched.
    static void SwitchCollisionActivity(bool isActive, engine::Rigidbody* body, engine::Collider* collider);
};
