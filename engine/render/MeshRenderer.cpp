#include "engine/render/MeshRenderer.h"

namespace engine {

ENGINE_REGISTER(MeshRenderer);

}  // namespace engine
