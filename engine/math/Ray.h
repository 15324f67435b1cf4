#pragma once
// A half-line from an origin along a direction, as cameras cast through screen points and
// physics queries take them. The direction is kept unit length (a zero direction stays zero,
// and such a ray hits nothing).
#include "engine/math/Vector3.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::Forward();

    constexpr Ray() = default;
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.Normalized()) {}

    // The point `distance` world units along the ray.
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
