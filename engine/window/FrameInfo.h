#pragma once
// The size of the frame a window draws into, in pixels. The window reports it; the render back
// end is handed it at the start of every frame.
namespace engine {

struct FrameInfo {
    int width = 1;  // the drawable size in pixels; at least 1 x 1
    int height = 1;
};

}  // namespace engine
