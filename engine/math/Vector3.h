/*
 * Supplies the vector arithmetic that the bounds, planes, rays and rotations of this library use.
 * Lengths derive from SqrMagnitude. Normalized answers the zero vector for input without a
 * direction, and callers such as Quaternion::LookRotation compare with Zero() to detect that case.
 * Methods return new values; only the compound assignments modify the vector.
 */
#pragma once
// 3D vector of floats. Axes: +X right, +Y up, +Z forward (left-handed world); the cross
// product is the plain component formula. Plain value; == is exact, use NearlyEqual for
// results of arithmetic.
#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    friend constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    friend constexpr bool operator==(Vector3, Vector3) = default;

    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Below a length of 1e-5 the direction is meaningless and the zero vector is returned.
    Vector3 Normalized() const {
        const float length = Magnitude();
        return length > 1e-5f ? *this / length : Zero();
    }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Cross(Up, Forward) is Right, which LookRotation relies on to build its axes. Swapping the
    // operands flips the sign, and parallel vectors give zero.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Works per component, so the result may equal neither input: (1, 5, 0) and (2, 3, 0) give (1,
    // 3, 0). Bounds::ClosestPoint clamps a point with Max and then Min.
    static Vector3 Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
    static Vector3 Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    // A negative limit counts as 0 (scaling by it would reverse the vector).
    static Vector3 ClampMagnitude(Vector3 vector, float maxLength) {
        // Written as a negation so that a NaN limit also becomes 0.
        if (!(maxLength > 0)) maxLength = 0;
        const float length = vector.Magnitude();
        // Past this line the length exceeds a limit of at least 0, so the divisor below is not
        // zero. (3, 4, 0) limited to 2 is scaled by 0.4 to (1.2, 1.6, 0).
        if (!(length > maxLength)) return vector;
        return vector * (maxLength / length);
    }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
    // A t outside 0..1 extrapolates: between components 0 and 10, t = 1.5 gives 15.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static bool NearlyEqual(Vector3 a, Vector3 b, float tolerance = 1e-5f) {
        return (a - b).SqrMagnitude() < tolerance * tolerance;
    }
};

}  // namespace engine
