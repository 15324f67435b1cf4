#pragma once
// Scalar helpers shared by the math types. Angles at every engine API are degrees.
#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;

// Equal when |a - b| < max(1e-6 * max(|a|, |b|), 8 * the smallest positive float), so the
// tolerance scales with the operands and two tiny values still compare equal.
inline bool MathfApproximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::denorm_min() * 8.0f);
}

inline float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace engine
