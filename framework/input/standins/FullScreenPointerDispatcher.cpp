/*
 * Turns touch phases into pointer calls on the owning object in two passes: the first collects
 * deliveries from the touch list, the second sends them. _pressed keeps finger ids between frames,
 * so that a release is sent only for a recorded press.
 */
#include "framework/input/standins/FullScreenPointerDispatcher.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/ExecuteEvents.h"

ENGINE_REGISTER(FullScreenPointerDispatcher);

void FullScreenPointerDispatcher::Update() {
    const auto touches = engine::Input::Current().Touches();
    if (touches.empty()) return;
    const bool inputEnabled = engine::Runtime::Current().App().interfaceInputEnabled;
    struct Delivery {
        bool down;
        engine::PointerEventData data;
    };
    // Decided before delivering: handlers may change anything while the events go out.
    std::vector<Delivery> deliveries;
    for (const engine::Touch& touch : touches) {
        const engine::PointerEventData data{.PointerId = touch.fingerId, .Position = touch.position};
        if (touch.phase == engine::TouchPhase::Began) {
            if (!inputEnabled) continue;
            _pressed.push_back(touch.fingerId);
            deliveries.push_back({true, data});
        } else if (touch.IsReleased()) {
            const auto pressed = std::find(_pressed.begin(), _pressed.end(), touch.fingerId);
            // This finger's press was not recorded, for instance because input was off when it
            // began, so its release is dropped too.
            if (pressed == _pressed.end()) continue;
            _pressed.erase(pressed);
            deliveries.push_back({false, data});
        }
    }
    const engine::Ref<engine::GameObject> target(GetGameObject());
    for (const Delivery& delivery : deliveries) {
        // A handler may destroy the object, so it is looked up again before each delivery, and the
        // rest are dropped once it is gone.
        engine::GameObject* object = target.Get();
        if (object == nullptr) return;
        if (delivery.down) {
            engine::ExecuteEvents::PointerDown(*object, delivery.data);
        } else {
            engine::ExecuteEvents::PointerUp(*object, delivery.data);
        }
    }
}
