#include "framework/helpers/DebugUtils.h"

#include "engine/render/DebugDraw.h"

using engine::Vector3;

void DebugUtils::DrawPoint(Vector3 position, engine::Color color, float duration, float scale) {
    engine::DebugDraw& draw = engine::CurrentDebugDraw();
    draw.DrawLine(position + Vector3(-scale, -scale, 0), position + Vector3(scale, scale, 0), color, duration);
    draw.DrawLine(position + Vector3(-scale, scale, 0), position + Vector3(scale, -scale, 0), color, duration);
}

void DebugUtils::DrawGizmos(const engine::Bounds& bounds, engine::Color color) {
    engine::DebugDraw& draw = engine::CurrentDebugDraw();
    const Vector3 min = bounds.Min();
    const Vector3 max = bounds.Max();
    // Corner i has the max coordinate on the axes of its set bits (1 = x, 2 = y, 4 = z);
    // edges join corners that differ in one bit.
    const auto corner = [&](int i) { return Vector3(i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z); };
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if ((i & bit) == 0) draw.DrawLine(corner(i), corner(i | bit), color);
}

void DebugUtils::DrawWireCapsule(Vector3, Vector3, float, engine::Color) {}
