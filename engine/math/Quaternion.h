#pragma once
// Unit quaternion for rotations. Default-constructed rotations are the identity, never the
// all-zero quaternion. Euler angles are degrees applied z about Z, then x about X, then y
// about Y (q = qy * qx * qz); read back, each angle lies in [0, 360). At x = +-90 degrees
// (gimbal lock) the read-back puts the whole turn about the vertical into y and returns z = 0.
#include "engine/math/Vector3.h"

namespace engine {

struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {}; }
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // A zero axis gives the identity.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // The rotation that turns +Z to `forward` with +Y as close to `up` as it can be. A zero
    // forward gives the identity; a forward along `up` turns about the X axis only.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());

    Vector3 EulerAngles() const;
    Quaternion Normalized() const;
    // The inverse of a unit quaternion.
    constexpr Quaternion Conjugate() const { return {-x, -y, -z, w}; }

    // a * b applies b first, then a.
    friend Quaternion operator*(const Quaternion& a, const Quaternion& b);
    friend Vector3 operator*(const Quaternion& rotation, Vector3 point);
    friend constexpr bool operator==(const Quaternion&, const Quaternion&) = default;

    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Along the shorter arc, t clamped to 0..1.
    static Quaternion Slerp(Quaternion from, Quaternion to, float t);
    // Component-wise along the shorter arc, then normalised: cheaper than Slerp, uneven speed
    // over wide angles. t clamped to 0..1.
    static Quaternion Lerp(Quaternion from, Quaternion to, float t);
    // True when both describe the same rotation within a small angle (q and -q are equal).
    static bool SameRotation(const Quaternion& a, const Quaternion& b, float tolerance = 1e-5f);
};

}  // namespace engine
