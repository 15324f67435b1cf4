#pragma once
// The interface input dispatcher. While its object is active and it is enabled, every frame in
// the early update phase it reads the touch list (the mouse counts as a touch by default):
// - a touch that begins is hit-tested (RaycastAll's topmost element); the element or its
//   nearest ancestor with a pointer-down handler gets the pointer-down;
// - when that finger ends, the object that got the down (else the press's click handler)
//   gets the pointer-up, and the click handler found at the press gets a click when the
//   release point hits the same click handler; a cancelled touch gets the up but no click.
// Switched off (disabled, its object deactivated or destroyed), it takes no presses and every
// pointer still down gets its pointer-up at once, without a click, so nothing stays pressed.
// Only one system dispatches: the first enabled one (Current()); others wait their turn.
// Hit order, topmost first: canvases by sorting order (see Canvas), then hierarchy order with
// children over parents and later siblings over earlier ones. An element takes hits when it
// is an active and enabled Graphic with raycast target on, its canvases are all enabled, its
// canvas has an enabled GraphicRaycaster, the point lies in its rectangle and its own hit test
// agrees. Targets are held by handles; one destroyed during dispatch gets nothing more.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class Canvas;

class EventSystem : public Behaviour {
    ENGINE_CLASS(EventSystem, Behaviour)

public:
    static constexpr int DispatchOrder = -1500;

    // The system that dispatches now, or null.
    static EventSystem* Current();

    // Every element under the screen point, topmost first (cleared first).
    static void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results);
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
    // The topmost element only (stops at the first hit); invalid when none.
    static RaycastResult Raycast(Vector2 screenPoint);
    // The enabled canvases drawn on their own turn (root canvases and nested ones that
    // override sorting), topmost first: the hit order, and the reverse of the draw order.
    static std::vector<Canvas*> SortedCanvasesTopmostFirst();

    // Whether a finger pressed through this system is still down.
    bool IsPointerDown(int pointerId) const;
    // The object that received the pointer-down of the finger (null when none did).
    GameObject* PressedObject(int pointerId) const;

    int ExecutionOrder() const override { return DispatchOrder; }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Press {
        int pointerId = 0;
        Ref<GameObject> pressed;   // got the down, else the click handler; gets the up
        Ref<GameObject> clickTarget;
        Vector2 pressPosition;
    };
    void Begin(const PointerEventData& data);
    void End(const PointerEventData& data, bool allowClick);
    void ReleaseAll();

    std::vector<Press> _presses;
};

}  // namespace engine
