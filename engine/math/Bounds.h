#pragma once
// Axis-aligned box given by its centre and half-size (extents), in world units.
// Min and max are inclusive; a negative size is kept as given.
#include "engine/math/Vector3.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

    static Bounds FromMinMax(Vector3 min, Vector3 max) { return Bounds((min + max) * 0.5f, max - min); }

    constexpr Vector3 Size() const { return extents * 2.0f; }
    void SetSize(Vector3 size) { extents = size * 0.5f; }
    constexpr Vector3 Min() const { return center - extents; }
    constexpr Vector3 Max() const { return center + extents; }

    bool Contains(Vector3 point) const {
        const Vector3 min = Min(), max = Max();
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y && point.z >= min.z &&
               point.z <= max.z;
    }
    // The point itself when inside, else the nearest point on the surface.
    Vector3 ClosestPoint(Vector3 point) const { return Vector3::Min(Vector3::Max(point, Min()), Max()); }
    friend constexpr bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace engine
