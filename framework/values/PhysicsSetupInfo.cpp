/*
 * Holds two shared presets, built on first use, and the field names. The presets are const while
 * PhysicsUtils::Apply writes to its argument, so a caller passes it a copy.
 */
#include "framework/values/PhysicsSetupInfo.h"

#include "engine/core/FieldCodec.h"
// Immutable after construction, so sharing them across runtimes holds no run state.
const PhysicsSetupInfo& PhysicsSetupInfo::Optimized() {
    // Steps of 0.05 s make 20 per second, against 50 for the 0.02 s of Default.
    static const PhysicsSetupInfo preset(0.05f, 2, 1);
    return preset;
}

const PhysicsSetupInfo& PhysicsSetupInfo::Default() {
    static const PhysicsSetupInfo preset(0.02f, 6, 1);
    return preset;
}

void PhysicsSetupInfo::DeclareFields(engine::FieldList<PhysicsSetupInfo>& fields) {
    fields.Add("FixedTimeStep", &PhysicsSetupInfo::FixedTimeStep)
        .Add("DefaultSolverIterations", &PhysicsSetupInfo::DefaultSolverIterations)
        .Add("DefaultSolverVelocityIterations", &PhysicsSetupInfo::DefaultSolverVelocityIterations);
}
