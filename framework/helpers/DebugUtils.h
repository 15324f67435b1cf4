#pragma once
// Debug drawing through the runtime's debug-line recorder (engine/render/DebugDraw.h); nothing
// here changes game state. Durations are scaled seconds, 0 for the current frame only.
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

class DebugUtils {
public:
    // A cross of two diagonal lines in the XY plane, each reaching `scale` from the centre on
    // both axes.
    static void DrawPoint(engine::Vector3 position, engine::Color color, float duration = 0, float scale = 0.1f);
    // The twelve edges of the box, for the current frame.
    static void DrawGizmos(const engine::Bounds& bounds, engine::Color color);
    // Draws nothing: no capsule outline exists to draw.
    static void DrawWireCapsule(engine::Vector3 start, engine::Vector3 end, float radius, engine::Color color);
};
