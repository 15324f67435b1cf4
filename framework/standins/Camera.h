#pragma once
// Stand-in for the engine's camera component, which the rendering back end brings. It only
// gives camera controllers and the scene container something to hand out, and keeps the
// background colour the levels manager puts on the level camera; it draws nothing.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

class Camera : public engine::Behaviour {
    ENGINE_CLASS(Camera, engine::Behaviour)

public:
    engine::Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(engine::Color color) { _backgroundColor = color; }

private:
    engine::Color _backgroundColor{0.192f, 0.302f, 0.475f, 1.0f};
};
