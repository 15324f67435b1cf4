/*
 * Only registers the class, which adds no behaviour of its own.
 */
#include "engine/ui/GraphicRaycaster.h"

namespace engine {

ENGINE_REGISTER(GraphicRaycaster);

}  // namespace engine
