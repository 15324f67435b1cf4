/*
 * Maps linear progress to eased progress with closed formulas and no state. EvaluateEase first
 * replaces unset or unknown kinds, then settles both ends exactly, so the formulas see only values
 * strictly between 0 and 1. The power and bounce families share helpers, and their in and in-out
 * forms are built by mirroring or halving one curve.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

constexpr float BackOvershoot = 1.70158f;
constexpr float BackInOutOvershoot = BackOvershoot * 1.525f;

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Power(float t, int power) {
    float result = 1;
    for (int i = 0; i < power; ++i) result *= t;
    return result;
}

float InPower(float t, int power) { return Power(t, power); }
float OutPower(float t, int power) { return 1 - Power(1 - t, power); }
// Each half is the power curve at half size, the second one mirrored. With power 2, 0.25 gives
// 0.125 and 0.75 gives 0.875; both halves meet at 0.5.
float InOutPower(float t, int power) {
    if (t < 0.5f) return Power(2 * t, power) / 2;
    return 1 - Power(2 - 2 * t, power) / 2;
}

}  // namespace

// A range check that relies on the enum having no gaps and on InOutBounce being last, so a kind
// added at the end must also move the upper bound. Unset counts as known.
bool IsKnownEase(Ease ease) {
    const int value = static_cast<int>(ease);
    return value >= static_cast<int>(Ease::Unset) && value <= static_cast<int>(Ease::InOutBounce);
}

float EvaluateEase(Ease ease, float t) {
    if (!IsKnownEase(ease) || ease == Ease::Unset) ease = DefaultEase;
    if (!(t > 0)) return 0;  // NaN too
    // Exact ends matter because some formulas miss them: InExpo at 0 would give 2^-10, about
    // 0.001, and OutExpo at 1 would fall short by as much.
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Unset:
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * Pi / 2);
        case Ease::OutSine: return std::sin(t * Pi / 2);
        case Ease::InOutSine: return (1 - std::cos(Pi * t)) / 2;
        case Ease::InQuad: return InPower(t, 2);
        case Ease::OutQuad: return OutPower(t, 2);
        case Ease::InOutQuad: return InOutPower(t, 2);
        case Ease::InCubic: return InPower(t, 3);
        case Ease::OutCubic: return OutPower(t, 3);
        case Ease::InOutCubic: return InOutPower(t, 3);
        case Ease::InQuart: return InPower(t, 4);
        case Ease::OutQuart: return OutPower(t, 4);
        case Ease::InOutQuart: return InOutPower(t, 4);
        case Ease::InQuint: return InPower(t, 5);
        case Ease::OutQuint: return OutPower(t, 5);
        case Ease::InOutQuint: return InOutPower(t, 5);
        case Ease::InExpo: return std::exp2(10 * t - 10);
        case Ease::OutExpo: return 1 - std::exp2(-10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(10 - 20 * t)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
        case Ease::InElastic: return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * Pi / 3));
        case Ease::OutElastic: return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * (2 * Pi / 3)) + 1;
        case Ease::InOutElastic: {
            // Shared by both halves. At t = 0.5 the wave is -1, so either branch gives 0.5 and the
            // curve has no jump.
            const float wave = std::sin((20 * t - 11.125f) * (2 * Pi / 4.5f));
            return t < 0.5f ? -std::exp2(20 * t - 10) * wave / 2 : std::exp2(10 - 20 * t) * wave / 2 + 1;
        }
        // Dips below the start before rising: t = 0.5 gives about -0.088.
        case Ease::InBack: return (BackOvershoot + 1) * t * t * t - BackOvershoot * t * t;
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + (BackOvershoot + 1) * u * u * u + BackOvershoot * u * u;
        }
        case Ease::InOutBack: {
            const float c = BackInOutOvershoot;
            if (t < 0.5f) return (2 * t) * (2 * t) * ((c + 1) * 2 * t - c) / 2;
            const float u = 2 * t - 2;
            return (u * u * ((c + 1) * u + c) + 2) / 2;
        }
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    return t;
}

}  // namespace engine
