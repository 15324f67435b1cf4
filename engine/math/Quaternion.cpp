/*
 * Builds rotations from angles, an axis or a view direction, reads them back as angles, and
 * blends, combines and applies them. Euler angles are converted both ways in double and narrowed
 * to float afterwards. Euler and EulerAngles must agree on the order Y * X * Z, or angles would
 * not survive a round trip. A zero axis, zero forward or near-zero length falls back to the
 * identity instead of dividing by it.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Wraps into [0, 360); a value that rounds up to 360 in float becomes 0.
float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    // fmod keeps the sign of its input, so -90 becomes 270 here.
    if (wrapped < 0) wrapped += 360.0;
    const float result = static_cast<float>(wrapped);
    return result >= 360.0f ? 0.0f : result;
}

}  // namespace

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    const auto half = [](float degrees) { return static_cast<double>(degrees) * (3.14159265358979323846 / 360.0); };
    const double hx = half(xDegrees), hy = half(yDegrees), hz = half(zDegrees);
    const Quaternion qx(static_cast<float>(std::sin(hx)), 0, 0, static_cast<float>(std::cos(hx)));
    const Quaternion qy(0, static_cast<float>(std::sin(hy)), 0, static_cast<float>(std::cos(hy)));
    const Quaternion qz(0, 0, static_cast<float>(std::sin(hz)), static_cast<float>(std::cos(hz)));
    // The right factor acts first; another order would no longer match the matrix that EulerAngles
    // reads.
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 unit = axis.Normalized();
    if (unit == Vector3::Zero()) return Identity();
    const double half = static_cast<double>(degrees) * (3.14159265358979323846 / 360.0);
    const float s = static_cast<float>(std::sin(half));
    return {unit.x * s, unit.y * s, unit.z * s, static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.Normalized();
    if (f == Vector3::Zero()) return Identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r == Vector3::Zero()) {
        // Looking along `up` (or with no usable up): any right axis across the view works; this
        // one keeps straight up and straight down a turn about X alone.
        const Vector3 fallbackUp = std::fabs(f.y) > 0.5f ? (f.y > 0 ? Vector3::Back() : Vector3::Forward()) : Vector3::Up();
        r = Vector3::Cross(fallbackUp, f).Normalized();
    }
    const Vector3 u = Vector3::Cross(f, r);
    // The matrix with columns r, u, f (the turned X, Y and Z axes) as a quaternion.
    const double m00 = r.x, m11 = u.y, m22 = f.z;
    const double trace = m00 + m11 + m22;
    double qx, qy, qz, qw;
    // Each branch starts from a component that is not small; s is four times that component, so
    // the divisions stay well away from zero. Facing +Z gives trace 3, s = 4 and qw = 1. Facing -Z
    // gives trace -1, takes the m11 branch and gets s = 4, qy = 1 and qw = 0.
    if (trace > 0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        qw = 0.25 * s;
        qx = (u.z - f.y) / s;
        qy = (f.x - r.z) / s;
        qz = (r.y - u.x) / s;
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        qw = (u.z - f.y) / s;
        qx = 0.25 * s;
        qy = (u.x + r.y) / s;
        qz = (f.x + r.z) / s;
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        qw = (f.x - r.z) / s;
        qx = (u.x + r.y) / s;
        qy = 0.25 * s;
        qz = (f.y + u.z) / s;
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        qw = (r.y - u.x) / s;
        qx = (f.x + r.z) / s;
        qy = (f.y + u.z) / s;
        qz = 0.25 * s;
    }
    return Quaternion(static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz), static_cast<float>(qw)).Normalized();
}

Vector3 Quaternion::EulerAngles() const {
    // Rotation matrix entries of R = Ry * Rx * Rz, computed in double for stable read-back.
    const double qx = x, qy = y, qz = z, qw = w;
    const double norm = qx * qx + qy * qy + qz * qz + qw * qw;
    if (norm <= 0) return Vector3::Zero();
    // Dividing by the squared length lets a non-unit quaternion give the same angles as its unit
    // form.
    const double s = 2.0 / norm;
    const double r02 = s * (qx * qz + qw * qy);
    const double r10 = s * (qx * qy + qw * qz);
    const double r11 = 1 - s * (qx * qx + qz * qz);
    const double r12 = s * (qy * qz - qw * qx);
    const double r22 = 1 - s * (qx * qx + qy * qy);
    const double r00 = 1 - s * (qy * qy + qz * qz);
    const double r20 = s * (qx * qz - qw * qy);
    constexpr double toDegrees = 180.0 / 3.14159265358979323846;

    // Rounding can push the sine just past 1, where asin returns NaN.
    const double sinX = std::clamp(-r12, -1.0, 1.0);
    if (std::fabs(sinX) > 0.999999) {
        // Gimbal lock: Y and Z turn about the same world axis; keep it all in Y.
        const double angleX = sinX > 0 ? 90.0 : -90.0;
        // With Z taken as 0, r00 and r20 are cos Y and -sin Y. Euler(90, 30, 10) reads back as
        // (90, 20, 0), which is the same rotation.
        const double angleY = std::atan2(-r20, r00) * toDegrees;
        return {WrapDegrees(angleX), WrapDegrees(angleY), 0.0f};
    }
    const double angleX = std::asin(sinX) * toDegrees;
    // Both arguments carry the factor cos X, which is positive here and cancels; the same holds
    // for Z.
    const double angleY = std::atan2(r02, r22) * toDegrees;
    const double angleZ = std::atan2(r10, r11) * toDegrees;
    return {WrapDegrees(angleX), WrapDegrees(angleY), WrapDegrees(angleZ)};
}

Quaternion Quaternion::Normalized() const {
    const float length = std::sqrt(Dot(*this, *this));
    if (length < 1e-12f) return Identity();
    return {x / length, y / length, z / length, w / length};
}

Quaternion Quaternion::Slerp(Quaternion from, Quaternion to, float t) {
    t = Clamp01(t);
    float cosAngle = Dot(from, to);
    // Negating all four components keeps the rotation but turns the long way round into the short
    // one.
    if (cosAngle < 0) {
        to = {-to.x, -to.y, -to.z, -to.w};
        cosAngle = -cosAngle;
    }
    float wFrom = 1 - t;
    float wTo = t;
    // Nearly equal rotations blend linearly, where the arc formula loses precision.
    if (cosAngle < 0.9995f) {
        // The angle is above about 1.8 degrees here, so sinAngle is not near zero. Halfway from
        // the identity to 90 degrees about Y both weights are 0.5412, and the result is a turn of
        // 45 degrees.
        const float angle = std::acos(std::min(cosAngle, 1.0f));
        const float sinAngle = std::sin(angle);
        wFrom = std::sin((1 - t) * angle) / sinAngle;
        wTo = std::sin(t * angle) / sinAngle;
    }
    return Quaternion(from.x * wFrom + to.x * wTo, from.y * wFrom + to.y * wTo, from.z * wFrom + to.z * wTo,
                      from.w * wFrom + to.w * wTo)
        .Normalized();
}

Quaternion Quaternion::Lerp(Quaternion from, Quaternion to, float t) {
    t = Clamp01(t);
    const float sign = Dot(from, to) < 0 ? -1.0f : 1.0f;
    const float wFrom = 1 - t;
    // With the sign applied the two ends never point apart, so unit inputs cannot cancel out
    // before normalising.
    const float wTo = t * sign;
    return Quaternion(from.x * wFrom + to.x * wTo, from.y * wFrom + to.y * wTo, from.z * wFrom + to.z * wTo,
                      from.w * wFrom + to.w * wTo)
        .Normalized();
}

// The cross terms change sign when the operands swap, so order matters.
Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(const Quaternion& q, Vector3 v) {
    // v' = v + 2w (u x v) + 2 u x (u x v), with u the vector part.
    const Vector3 u(q.x, q.y, q.z);
    // Needs a unit q, as nothing here divides by its length. For 90 degrees about Y and v = +Z, t
    // is (1.414, 0, 0) and the sum is (1, 0, 0), which is +X.
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

bool Quaternion::SameRotation(const Quaternion& a, const Quaternion& b, float tolerance) {
    // The tolerance applies to the cosine of half the angle between the two, so the default 1e-5
    // accepts rotations up to about 0.5 degrees apart. The inner fabs makes q and -q match.
    return std::fabs(std::fabs(Dot(a.Normalized(), b.Normalized())) - 1.0f) < tolerance;
}

}  // namespace engine
