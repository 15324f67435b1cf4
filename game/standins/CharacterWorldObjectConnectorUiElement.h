#pragma once
// Stand-in for the health-bar element a fighter's template names.
#include "engine/core/Component.h"

class CharacterWorldObjectConnectorUiElement : public engine::Behaviour {
    ENGINE_CLASS(CharacterWorldObjectConnectorUiElement, engine::Behaviour)
};
