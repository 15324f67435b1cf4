#pragma once
// Destroys its object a fixed time after it starts, on scaled time (a pause holds it).
#include "engine/core/Component.h"

class AutoDestroyGameObject : public engine::Behaviour {
    ENGINE_CLASS(AutoDestroyGameObject, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<AutoDestroyGameObject>& fields);

    void Start() override;

private:
    float _destroyTime = 1.0f;
};
