#pragma once
// An infinite plane: the points p with Dot(normal, p) + distance == 0. The constructors make
// the normal unit length; a zero normal (or one too short to have a direction) stays zero, and
// such a plane has no sides: every point reads as on it. A non-finite normal stays non-finite.
// Whoever cuts or sorts by a plane checks IsUsable() first.
#include <cmath>

#include "engine/math/Vector3.h"

namespace engine {

struct Plane {
    Vector3 normal;
    float distance = 0;

    constexpr Plane() = default;
    Plane(Vector3 inNormal, float inDistance) : normal(inNormal.Normalized()), distance(inDistance) {
        if (!std::isfinite(inNormal.SqrMagnitude())) normal = inNormal;
    }
    Plane(Vector3 inNormal, Vector3 inPoint) : Plane(inNormal, 0.0f) { distance = -Vector3::Dot(normal, inPoint); }

    // A unit, finite normal and a finite distance.
    bool IsUsable() const {
        return std::isfinite(normal.x) && std::isfinite(normal.y) && std::isfinite(normal.z) &&
               std::isfinite(distance) && std::fabs(normal.SqrMagnitude() - 1.0f) < 1e-3f;
    }
    // Positive on the side the normal points to.
    constexpr float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }
    constexpr bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0; }
    constexpr Vector3 ClosestPointOnPlane(Vector3 point) const { return point - normal * GetDistanceToPoint(point); }
    constexpr Plane Flipped() const {
        Plane flipped;
        flipped.normal = -normal;
        flipped.distance = -distance;
        return flipped;
    }
};

}  // namespace engine
