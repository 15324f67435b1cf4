#include "engine/anim/Avatar.h"

namespace engine {

ENGINE_REGISTER(Avatar);

}  // namespace engine
