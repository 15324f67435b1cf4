#include "engine/content/TextAsset.h"

namespace engine {

ENGINE_REGISTER(TextAsset);

}  // namespace engine
