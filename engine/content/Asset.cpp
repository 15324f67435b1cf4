#include "engine/content/Asset.h"

namespace engine {

ENGINE_REGISTER(Asset);

}  // namespace engine
