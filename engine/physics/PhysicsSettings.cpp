/*
 * Looks up the solver settings held by the current runtime.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/core/Runtime.h"

namespace engine {

PhysicsSettings& CurrentPhysicsSettings() { return Runtime::Current().Service<PhysicsSettings>(); }

}  // namespace engine
