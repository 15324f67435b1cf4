#pragma once
// One pointer event as the interface receives it: which finger or button, and where. Positions
// are screen pixels, origin bottom-left, y up. Only the primary button is acted on by widgets.
#include "engine/math/Vector2.h"

namespace engine {

enum class PointerButton { Left, Right, Middle };

struct PointerEventData {
    // The touch's finger id; the mouse has a fixed id of its own.
    int PointerId = 0;
    Vector2 Position;
    PointerButton Button = PointerButton::Left;
    // Where the finger went down (equals Position for the down itself).
    Vector2 PressPosition;
};

}  // namespace engine
