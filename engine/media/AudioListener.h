#pragma once
// The scene's ear. Only its enabled switch matters until audio output exists.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Behaviour {
    ENGINE_CLASS(AudioListener, Behaviour)
};

}  // namespace engine
