#pragma once
// Bit mask of 3D axes used by the camera, followers and movement to pick the axes they touch.
// All is -1 (every bit), so masks saved with future axes still read as "all".
enum class VectorAxis : int {
    None = 0,
    X = 1,
    Y = 2,
    Z = 4,
    All = -1,
};

constexpr VectorAxis operator|(VectorAxis a, VectorAxis b) {
    return static_cast<VectorAxis>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr VectorAxis operator&(VectorAxis a, VectorAxis b) {
    return static_cast<VectorAxis>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasAxis(VectorAxis mask, VectorAxis axis) { return (mask & axis) != VectorAxis::None; }
