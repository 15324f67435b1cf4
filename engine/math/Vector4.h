/*
 * Four-component arithmetic, length and blending in which w is treated exactly like x, y and z. No
 * method divides by w or leaves it out, so whatever is packed there counts in lengths, dot
 * products and comparisons. Normalized and Distance rest on Magnitude, and Lerp clamps t before
 * using LerpUnclamped.
 */
#pragma once
// 4D vector of floats (shader parameters, packed values).
// Plain value; == is exact, use NearlyEqual for results of arithmetic.
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Vector4 Zero() { return {0, 0, 0, 0}; }
    static constexpr Vector4 One() { return {1, 1, 1, 1}; }

    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    friend constexpr Vector4 operator*(float s, Vector4 v) { return v * s; }
    Vector4& operator+=(Vector4 o) { return *this = *this + o; }
    Vector4& operator-=(Vector4 o) { return *this = *this - o; }
    Vector4& operator*=(float s) { return *this = *this * s; }
    // Follows float rules: -0 equals 0, and a vector holding NaN does not equal itself.
    friend constexpr bool operator==(Vector4, Vector4) = default;

    float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Below a length of 1e-5 the direction is meaningless and the zero vector is returned.
    Vector4 Normalized() const {
        const float length = Magnitude();
        // (1, 1, 1, 1) has length 2 and becomes 0.5 in each component.
        return length > 1e-5f ? *this / length : Zero();
    }

    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
    static float Distance(Vector4 a, Vector4 b) { return (a - b).Magnitude(); }
    static Vector4 Lerp(Vector4 a, Vector4 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
    // Rounding in b - a means that t = 1 can miss b by a little, so test the end with NearlyEqual
    // rather than ==.
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
    static bool NearlyEqual(Vector4 a, Vector4 b, float tolerance = 1e-5f) {
        // The tolerance is squared to match, which saves the square root.
        return (a - b).SqrMagnitude() < tolerance * tolerance;
    }
};

}  // namespace engine
