#pragma once
// Keeps its object alive across scene changes from the moment it is created. Only a root
// object can be kept (the engine warns otherwise).
#include "engine/core/Component.h"

class DontDestroyGameObject : public engine::Behaviour {
    ENGINE_CLASS(DontDestroyGameObject, engine::Behaviour)

public:
    void Awake() override;
};
