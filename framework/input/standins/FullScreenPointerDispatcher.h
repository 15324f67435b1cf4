#pragma once
// Stand-in for the interface event system, for one element that covers the whole screen (the
// play area): every touch that begins is a pointer-down and, when that touch ends or is
// cancelled, a pointer-up, delivered to the handlers on this object (a ButtonPointerListener
// there sends its bus keys), with the finger id and position, in touch-list order. It runs in
// the update phase ahead of the frame hub, where interface dispatch runs. While interface
// input is off (ApplicationState::interfaceInputEnabled) no press is delivered; releases of
// presses delivered before still are, so no element is left pressed. It reads the touch list
// only, so the mouse counts while the engine turns it into a touch (the default). Replaced by
// the event system with hit testing, which finds the element under the pointer.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

class FullScreenPointerDispatcher : public engine::Behaviour {
    ENGINE_CLASS(FullScreenPointerDispatcher, engine::Behaviour)

public:
    int ExecutionOrder() const override { return -1500; }
    void Update() override;
    void OnDisable() override { _pressed.clear(); }

private:
    std::vector<int> _pressed;
};
