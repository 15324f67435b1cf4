/*
 * Registers AudioListener with the engine and holds no other logic.
 */
#include "engine/media/AudioListener.h"

namespace engine {
ENGINE_REGISTER(AudioListener);
}
