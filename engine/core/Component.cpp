/*
 * Keeps a component's flags in step with the world that delivers its hooks. SetEnabled records the
 * switch and asks the world to refresh, while OnDestroyNow stops hosted routines, delivers the
 * closing hooks, unregisters and finally detaches. Components on templates skip the world and the
 * hooks in both paths.
 */
#include "engine/core/Component.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

ENGINE_REGISTER(Behaviour);

void Behaviour::DeclareFields(FieldList<Behaviour>& fields) { fields.AddAccessor("enabled", &Component::GetEnabled, &Component::SetEnabled); }

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_gameObject != nullptr && !_gameObject->IsTemplate()) Runtime::Current().GetWorld().RefreshState(this);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject != nullptr && _gameObject->ActiveInHierarchy() && _awoken;
}

void Component::OnDestroyNow() {
    Runtime& runtime = Runtime::Current();
    if (_hostedRoutines > 0) runtime.Routines().StopAllHostedBy(this);
    // A hook may destroy the owner at once (which frees it); detach only from a live owner.
    const ObjectId owner = _gameObject != nullptr ? _gameObject->GetInstanceId() : ObjectId{};
    if (_gameObject != nullptr && !_gameObject->IsTemplate()) {
        if (_enabledState) {
            // Cleared before the call, so whatever the hook triggers already finds OnDisable
            // delivered.
            _enabledState = false;
            OnDisable();
        }
        // A component that never awoke gets no OnDestroy either.
        if (_awoken) OnDestroy();
        runtime.GetWorld().Unregister(this);
    }
    Object* live = runtime.Objects().Resolve(owner);
    if (live != nullptr && live->IsAlive()) static_cast<GameObject*>(live)->DetachComponent(this);
}

}  // namespace engine
