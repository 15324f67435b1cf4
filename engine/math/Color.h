#pragma once
// RGBA colour with float channels, nominally 0..1 (values outside are kept, as HDR colours
// need). A default colour is transparent black (0, 0, 0, 0).
#include "engine/math/Mathf.h"

namespace engine {

struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }

    friend constexpr bool operator==(const Color&, const Color&) = default;

    // t is clamped to 0..1.
    static Color Lerp(const Color& from, const Color& to, float t) {
        t = Clamp01(t);
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
};

}  // namespace engine
