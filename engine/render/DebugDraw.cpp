/*
 * Records debug lines with their time of drawing and removes them from a frame hook that is
 * installed on first use.
 */
#include "engine/render/DebugDraw.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"

namespace engine {

void DebugDraw::DrawLine(Vector3 start, Vector3 end, Color color, float duration) {
    // The negated comparison also catches NaN, which fails every comparison.
    if (!(duration > 0) || !std::isfinite(duration)) duration = 0;
    _lines.push_back(DebugLine{start, end, color, duration, Runtime::Current().GetTime().GetTime()});
}

void DebugDraw::DropExpired(double now) {
    // The inclusive test lets a zero-duration line go even when the clock still shows its drawing
    // time.
    std::erase_if(_lines, [now](const DebugLine& line) { return line.drawnAt + line.duration <= now; });
}

DebugDraw& CurrentDebugDraw() {
    Runtime& runtime = Runtime::Current();
    if (DebugDraw* existing = runtime.FindService<DebugDraw>()) return *existing;
    runtime.SetFrameHook(FrameSlot::DebugLines, [] {
        // The hook looks the service up on each run instead of holding a reference.
        Runtime& current = Runtime::Current();
        if (DebugDraw* draw = current.FindService<DebugDraw>()) draw->DropExpired(current.GetTime().GetTime());
    });
    return runtime.Service<DebugDraw>();
}

}  // namespace engine
