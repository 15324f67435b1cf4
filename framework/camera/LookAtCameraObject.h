#pragma once
// Keeps its object turned towards a target, by default the main camera: a label or a sprite
// that always faces the player. The target is taken once, at Start, when none is set and the
// scene container has a main camera; it turns in every update phase.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class LookAtCameraObject : public engine::Behaviour {
    ENGINE_CLASS(LookAtCameraObject, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<LookAtCameraObject>& fields);

    engine::Transform* Target() const { return _target.Get(); }
    void SetTarget(engine::Transform* target) { _target = target; }

    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Transform> _target;
};
