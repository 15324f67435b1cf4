#pragma once
// What a back end (the desktop window, a touch device, a script) tells the input layer happened
// since the last frame. Events are posted in the order they happened and applied together at
// the start of the next frame; see Input.h for how they become touches and the pointer.
#include "engine/math/Vector2.h"

namespace engine {

enum class InputEventType {
    FingerDown,
    FingerMove,
    FingerUp,
    FingerCancel,
    // The primary mouse button; the finger id is not used.
    MouseDown,
    MouseUp,
    MouseMove,
};

struct InputEvent {
    InputEventType type = InputEventType::FingerMove;
    int fingerId = 0;
    // Pixels, origin bottom-left, y up. Ignored by FingerCancel.
    Vector2 position;
};

const char* InputEventTypeName(InputEventType type);

}  // namespace engine
