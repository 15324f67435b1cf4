#pragma once
// The standard easing kinds of the tween library. The numbers are stored in content and
// settings, so they never change; new kinds (a curve as ease) join at the end. Unset stands
// for the library default, DefaultEase: quadratic ease-out, the conventional default of
// value-tweening libraries: a change moves fast at first and settles gently.
namespace engine {

enum class Ease {
    Unset = 0,
    Linear = 1,
    InSine = 2,
    OutSine = 3,
    InOutSine = 4,
    InQuad = 5,
    OutQuad = 6,
    InOutQuad = 7,
    InCubic = 8,
    OutCubic = 9,
    InOutCubic = 10,
    InQuart = 11,
    OutQuart = 12,
    InOutQuart = 13,
    InQuint = 14,
    OutQuint = 15,
    InOutQuint = 16,
    InExpo = 17,
    OutExpo = 18,
    InOutExpo = 19,
    InCirc = 20,
    OutCirc = 21,
    InOutCirc = 22,
    InElastic = 23,
    OutElastic = 24,
    InOutElastic = 25,
    InBack = 26,
    OutBack = 27,
    InOutBack = 28,
    InBounce = 29,
    OutBounce = 30,
    InOutBounce = 31,
};

inline constexpr Ease DefaultEase = Ease::OutQuad;

// False for numbers outside the list (a damaged content value).
bool IsKnownEase(Ease ease);
// The eased position for a linear position t in [0, 1]: 0 at 0 and 1 at 1; back and elastic
// kinds overshoot in between. Unset and unknown kinds use DefaultEase.
float EvaluateEase(Ease ease, float t);

}  // namespace engine
