#pragma once
// Component-wise helpers on vectors and transforms. The vector forms work on copies; the
// transform forms write one coordinate of the local position or local Euler angles (degrees).
// Pure functions except RandomConeVector, which draws from the runtime's random source.
#include <string>

#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "framework/values/VectorAxis.h"

class VectorUtills {
public:
    static engine::Vector2 SetX(engine::Vector2 vector, float value);
    static engine::Vector2 SetY(engine::Vector2 vector, float value);
    static engine::Vector3 SetX(engine::Vector3 vector, float value);
    static engine::Vector3 SetY(engine::Vector3 vector, float value);
    static engine::Vector3 SetZ(engine::Vector3 vector, float value);
    static engine::Vector4 SetX(engine::Vector4 vector, float value);
    static engine::Vector4 SetY(engine::Vector4 vector, float value);
    static engine::Vector4 SetZ(engine::Vector4 vector, float value);
    static engine::Vector4 SetW(engine::Vector4 vector, float value);

    // (x, y, 0).
    static engine::Vector3 ToVector3(engine::Vector2 vector);
    // Components whose axis is not in the mask become 0.
    static engine::Vector3 CorrectAxis(engine::Vector3 vector, VectorAxis axis);

    static void SetXPosition(engine::Transform& transform, float value);
    static void SetYPosition(engine::Transform& transform, float value);
    static void SetZPosition(engine::Transform& transform, float value);
    static void SetXRotation(engine::Transform& transform, float value);
    static void SetYRotation(engine::Transform& transform, float value);
    static void SetZRotation(engine::Transform& transform, float value);

    // Every axis differs by strictly less than accuracy.
    static bool IsEquals(engine::Vector2 a, engine::Vector2 b, float accuracy);
    static bool IsEquals(engine::Vector3 a, engine::Vector3 b, float accuracy);
    // The same over the axes of the mask only (no axis: always equal).
    static bool IsEquals(engine::Vector3 a, engine::Vector3 b, VectorAxis axis, float accuracy);

    // (1/x, 1/y, 1/z); a zero component gives an infinity, as plain division does.
    static engine::Vector3 Invert(engine::Vector3 vector);
    // x * y * z.
    static float GetCapacity(engine::Vector3 vector);

    // The value rounded up to a whole number.
    static int ToHashValue(float value);
    // "x_y" and "x_y_z" of the components rounded up: equal for vectors in the same unit cell.
    static std::string Hash(engine::Vector2 vector);
    static std::string Hash(engine::Vector3 vector);

    // direction * range plus a random offset inside a disc perpendicular to direction whose
    // radius is tan(angle / 2) * range (angle in degrees): a point in a cone of that opening.
    static engine::Vector3 RandomConeVector(engine::Vector3 direction, float range, float angle);
};
