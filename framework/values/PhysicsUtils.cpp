/*
 * Apply first resolves info against the current settings and only then writes all three values
 * out. SwitchCollisionActivity handles body and collider independently, so one missing does not
 * stop the other.
 */
#include "framework/values/PhysicsUtils.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/text/NumberText.h"

// info is changed in place: with (-1, 8, -1), a current step of 0.02 and 1 velocity iteration, it
// ends as (0.02, 8, 1). Applying the same object again later sets these numbers instead of keeping
// whatever is current then.
void PhysicsUtils::Apply(PhysicsSetupInfo& info) {
    engine::PhysicsSettings& settings = engine::CurrentPhysicsSettings();
    engine::Time& time = engine::Runtime::Current().GetTime();
    const float currentStep = time.GetFixedDeltaTime();
    // Comes before the negative test because NaN is not less than 0 and would slip past it;
    // negative infinity is also reported here rather than read as "keep".
    if (info.FixedTimeStep == 0 || !std::isfinite(info.FixedTimeStep)) {
        // A zero step would make the physics loop spin forever.
        engine::LogError("PhysicsUtils.Apply: fixed time step " + engine::ToInvariantString(info.FixedTimeStep) +
                         " is not usable, keeping " + engine::ToInvariantString(currentStep));
        info.FixedTimeStep = currentStep;
    }
    if (info.FixedTimeStep < 0) info.FixedTimeStep = currentStep;
    if (info.DefaultSolverIterations < 0) info.DefaultSolverIterations = settings.solverIterations;
    if (info.DefaultSolverVelocityIterations < 0) info.DefaultSolverVelocityIterations = settings.solverVelocityIterations;
    settings.solverIterations = info.DefaultSolverIterations;
    settings.solverVelocityIterations = info.DefaultSolverVelocityIterations;
    time.SetFixedDeltaTime(info.FixedTimeStep);
}

void PhysicsUtils::SwitchCollisionActivity(bool isActive, engine::Rigidbody* body, engine::Collider* collider) {
    if (body != nullptr) {
        body->SetIsKinematic(!isActive);
    } else {
        engine::LogError("PhysicsUtils.SwitchCollisionActivity: no body");
    }
    if (collider != nullptr) {
        collider->SetEnabled(isActive);
    } else {
        engine::LogError("PhysicsUtils.SwitchCollisionActivity: no collider");
    }
    if (body != nullptr) body->SetDetectCollisions(isActive);
}
