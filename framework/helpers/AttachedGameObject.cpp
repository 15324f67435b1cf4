/*
 * Copies a target's world pose onto this object in one chosen phase of the frame hub. OnEnable
 * notes whether there is a target and subscribes to three hub events; their relays lead to
 * OnPhase, which lets only the chosen phase through to Refresh. OnDisable undoes this with the hub
 * and tokens kept from OnEnable.
 */
#include "framework/helpers/AttachedGameObject.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "framework/managers/MainGameMonoBehavour.h"

ENGINE_REGISTER(AttachedGameObject);

void AttachedGameObject::DeclareFields(engine::FieldList<AttachedGameObject>& fields) {
    fields.Add("_target", &AttachedGameObject::_target)
        .Add("_shouldAttachPosition", &AttachedGameObject::_shouldAttachPosition)
        .Add("_shouldAttachRotation", &AttachedGameObject::_shouldAttachRotation)
        .Add("_updateType", &AttachedGameObject::_updateType);
}

void AttachedGameObject::Refresh() {
    const engine::Transform* target = _target.Get();
    if (target == nullptr) return;
    engine::Transform& own = GetTransform();
    if (_shouldAttachPosition) own.SetPosition(target->GetPosition());
    if (_shouldAttachRotation) own.SetRotation(target->GetRotation());
}

void AttachedGameObject::OnEnable() {
    _hasTarget = _target.Get() != nullptr;
    MainGameMonoBehavour* hub = MainGameMonoBehavour::Instance();
    _hub = hub;
    if (hub == nullptr) return;
    // The relays hold a reference and look it up on each call, so one that fires after this
    // component is destroyed does nothing.
    const engine::Ref<AttachedGameObject> self(this);
    const auto relay = [self](UnityUpdateType phase) {
        return [self, phase] {
            if (AttachedGameObject* live = self.Get()) live->OnPhase(phase);
        };
    };
    // Subscribing to all three phases lets SetUpdateType take effect without enabling the
    // component again.
    _updateToken = hub->UpdateEvent.Add(this, relay(UnityUpdateType::Default));
    _lateToken = hub->LateUpdateEvent.Add(this, relay(UnityUpdateType::Late));
    _fixedToken = hub->FixedUpdateEvent.Add(this, relay(UnityUpdateType::Fixed));
}

void AttachedGameObject::OnDisable() {
    // The tokens came from the hub remembered at enabling, so they are removed from that one and
    // not from the current Instance().
    if (MainGameMonoBehavour* hub = _hub.Get()) {
        hub->UpdateEvent.Remove(_updateToken);
        hub->LateUpdateEvent.Remove(_lateToken);
        hub->FixedUpdateEvent.Remove(_fixedToken);
    }
    _hub.Reset();
    _updateToken = _lateToken = _fixedToken = {};
}

void AttachedGameObject::OnPhase(UnityUpdateType phase) {
    if (phase != _updateType || !_hasTarget) return;
    Refresh();
}
