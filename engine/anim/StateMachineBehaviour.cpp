/*
 * Registers the base class for state behaviours, whose callbacks do nothing until overridden.
 */
#include "engine/anim/StateMachineBehaviour.h"

namespace engine {

ENGINE_REGISTER(StateMachineBehaviour);

}  // namespace engine
