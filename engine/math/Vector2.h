/*
 * Component-wise arithmetic, with length and blending helpers built on it. The compound operators
 * go through the binary ones, Distance and Normalized go through Magnitude, and Lerp clamps t
 * before handing over to LerpUnclamped. Operations return new values; only the compound
 * assignments change the object.
 */
#pragma once
// 2D vector of floats (screen points, directions of a drag). Plain value; == is exact, use
// NearlyEqual for results of arithmetic.
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

struct Vector2 {
    float x = 0;
    float y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
    static constexpr Vector2 Up() { return {0, 1}; }
    static constexpr Vector2 Down() { return {0, -1}; }
    static constexpr Vector2 Left() { return {-1, 0}; }
    static constexpr Vector2 Right() { return {1, 0}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // A zero s follows float rules and gives infinities or NaN; Normalized tests the length before
    // dividing.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    friend constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    Vector2& operator*=(float s) { return *this = *this * s; }
    friend constexpr bool operator==(Vector2, Vector2) = default;

    // Saves the square root; compare it with a squared limit, as NearlyEqual does. (3, 4) gives 25
    // for a length of 5.
    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Below a length of 1e-5 the direction is meaningless and the zero vector is returned.
    Vector2 Normalized() const {
        const float length = Magnitude();
        // A NaN length fails this test too and gives zero.
        return length > 1e-5f ? *this / length : Zero();
    }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static bool NearlyEqual(Vector2 a, Vector2 b, float tolerance = 1e-5f) {
        // Measures the length of the difference, not each component: (8e-6, 8e-6) is about 1.13e-5
        // long and fails the default. The strict test makes a tolerance of 0 reject even equal
        // vectors.
        return (a - b).SqrMagnitude() < tolerance * tolerance;
    }
};

}  // namespace engine
