#pragma once
// Debug lines of one runtime (a per-runtime service). Lines are recorded with the scaled time
// at which they were drawn; the interface rebuild point of each frame (where a window would
// draw them) drops those whose duration has passed, so a line of duration 0 lives to the end
// of the frame that drew it. Headless runs draw nothing; tests read the recorded lines.
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

struct DebugLine {
    Vector3 start;
    Vector3 end;
    Color color;
    float duration = 0;  // scaled seconds; 0 = this frame only
    double drawnAt = 0;  // scaled time
};

class DebugDraw {
public:
    // A negative or non-finite duration is read as 0.
    void DrawLine(Vector3 start, Vector3 end, Color color, float duration = 0);
    const std::vector<DebugLine>& Lines() const { return _lines; }
    void Clear() { _lines.clear(); }
    // Drops the lines whose time is over at scaled time `now`.
    void DropExpired(double now);

private:
    std::vector<DebugLine> _lines;
};

// The runtime's recorder; the first use also hooks its clean-up into the frame.
DebugDraw& CurrentDebugDraw();

}  // namespace engine
