#pragma once
// Delivery of one interface event to the components of an object that implement its handler
// interface. The event system picks the target (hit testing, the element that got the
// pointer-down) and calls these; tests may deliver to a chosen object directly.
// Receivers are the object's live components that are active and enabled, in component order,
// collected before the first call: a handler that adds, disables or destroys components changes
// who is called only in that a receiver destroyed meanwhile is skipped. Main thread only.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventHandlers.h"

namespace engine {

class ExecuteEvents {
public:
    // Calls `call(handler)` on each receiver of the object; returns how many were called.
    template <class Handler, class Call>
    static int Execute(GameObject& target, Call&& call) {
        std::vector<Ref<Handler>> receivers;
        for (Handler* handler : target.GetComponents<Handler>()) {
            const auto* component = dynamic_cast<const Component*>(handler);
            if (component != nullptr && component->IsActiveAndEnabled()) receivers.emplace_back(handler);
        }
        int called = 0;
        for (const Ref<Handler>& receiver : receivers) {
            Handler* handler = receiver.Get();
            if (handler == nullptr) continue;
            call(*handler);
            ++called;
        }
        return called;
    }

    template <class Handler>
    static bool HasReceiver(const GameObject& object) {
        for (Handler* handler : object.GetComponents<Handler>()) {
            const auto* component = dynamic_cast<const Component*>(handler);
            if (component != nullptr && component->IsActiveAndEnabled()) return true;
        }
        return false;
    }

    // The object itself or its nearest ancestor with a receiver, or null.
    template <class Handler>
    static GameObject* GetEventHandler(GameObject& target) {
        for (Transform* at = &target.GetTransform(); at != nullptr; at = at->GetParent())
            if (HasReceiver<Handler>(*at->GetGameObject())) return at->GetGameObject();
        return nullptr;
    }

    // The object itself or its nearest ancestor that has a receiver gets the event; returns that
    // object, or null when none along the way has one or the handlers destroyed it.
    template <class Handler, class Call>
    static GameObject* ExecuteHierarchy(GameObject& target, Call&& call) {
        for (Transform* at = &target.GetTransform(); at != nullptr; at = at->GetParent()) {
            const Ref<GameObject> object(at->GetGameObject());
            if (Execute<Handler>(*object, call) > 0) return object.Get();
        }
        return nullptr;
    }

    static bool PointerDown(GameObject& target, const PointerEventData& eventData);
    static bool PointerUp(GameObject& target, const PointerEventData& eventData);
    static bool PointerClick(GameObject& target, const PointerEventData& eventData);
};

}  // namespace engine
