#pragma once
// Physics step tuning applied by PhysicsUtils::Apply. A negative field means "keep the
// engine's current value" (a new instance keeps everything).
#include "engine/core/ClassInfo.h"

class PhysicsSetupInfo {
public:
    float FixedTimeStep = -1;  // seconds
    int DefaultSolverIterations = -1;
    int DefaultSolverVelocityIterations = -1;

    PhysicsSetupInfo() = default;
    PhysicsSetupInfo(float fixedTimeStep, int solverIterations, int solverVelocityIterations)
        : FixedTimeStep(fixedTimeStep),
          DefaultSolverIterations(solverIterations),
          DefaultSolverVelocityIterations(solverVelocityIterations) {}

    static const PhysicsSetupInfo& Optimized();
    static const PhysicsSetupInfo& Default();

    static void DeclareFields(engine::FieldList<PhysicsSetupInfo>& fields);
};
