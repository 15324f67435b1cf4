#pragma once
// Stand-in for the floating damage number: keeps the value and colour it was given.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

class DamageInfoUiElement : public engine::Behaviour {
    ENGINE_CLASS(DamageInfoUiElement, engine::Behaviour)

public:
    void Initialize(float value, engine::Color color) {
        Value = value;
        TextColor = color;
    }

    float Value = 0;
    engine::Color TextColor;
};
