#pragma once
// Stand-in for the engine's camera component, which the rendering back end brings. It only
// gives camera controllers and the scene container something to hand out; it draws nothing.
#include "engine/core/Component.h"

class Camera : public engine::Behaviour {
    ENGINE_CLASS(Camera, engine::Behaviour)
};
