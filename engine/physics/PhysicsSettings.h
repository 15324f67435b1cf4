#pragma once
// The solver settings of one runtime's physics world, read before each step. The runtime owns
// the instance (engine::CurrentPhysicsSettings()); the fixed step length itself belongs to
// the runtime's Time (GetFixedDeltaTime / SetFixedDeltaTime), which drives the steps.
namespace engine {

struct PhysicsSettings {
    int solverIterations = 6;
    int solverVelocityIterations = 1;
};

PhysicsSettings& CurrentPhysicsSettings();

}  // namespace engine
