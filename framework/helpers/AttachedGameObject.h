#pragma once
// Makes its object follow a target's world position and/or rotation in one frame phase
// (update, late or physics step), driven by the frame hub while enabled. Whether it follows is
// decided when it is enabled: a target set later is followed from the next enabling (or by
// Refresh), and a target destroyed meanwhile is simply no longer followed.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "framework/values/UnityUpdateType.h"

class MainGameMonoBehavour;

class AttachedGameObject : public engine::Behaviour {
    ENGINE_CLASS(AttachedGameObject, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<AttachedGameObject>& fields);

    engine::Transform* Target() const { return _target.Get(); }
    void SetTarget(engine::Transform* target) { _target = target; }
    UnityUpdateType UpdateType() const { return _updateType; }
    void SetUpdateType(UnityUpdateType type) { _updateType = type; }
    void SetShouldAttachPosition(bool value) { _shouldAttachPosition = value; }
    void SetShouldAttachRotation(bool value) { _shouldAttachRotation = value; }

    // Copies the target's pose at once (nothing without a target).
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPhase(UnityUpdateType phase);

    engine::Ref<engine::Transform> _target;
    bool _shouldAttachPosition = true;
    bool _shouldAttachRotation = true;
    UnityUpdateType _updateType = UnityUpdateType::Late;

    bool _hasTarget = false;
    engine::Ref<MainGameMonoBehavour> _hub;
    engine::EventToken _updateToken;
    engine::EventToken _lateToken;
    engine::EventToken _fixedToken;
};
