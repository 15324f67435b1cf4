#pragma once
// One finger on the screen as the input layer reports it for a frame. Positions are pixels
// with the origin at the bottom-left and y up. A finger reports Began on its first frame,
// Moved or Stationary while it stays down, and Ended or Cancelled on its last frame, after
// which it leaves the list.
#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    TouchPhase phase = TouchPhase::Cancelled;

    // Ended or Cancelled: the finger is gone after this frame.
    bool IsReleased() const { return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled; }
};

const char* TouchPhaseName(TouchPhase phase);

}  // namespace engine
