/*
 * Rounding is done in double and ends in SaturateToInt, which is the one place where a double
 * becomes an int. RoundToNearestDigit reuses RoundToInt to count steps and then scales the count
 * back up in 64 bits. GetRandomPoint stands apart and advances the shared random source.
 */
#include "framework/values/MathUtils.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/log/Log.h"
#include "engine/core/Random.h"
#include "engine/text/NumberText.h"

namespace {

// value is already rounded; original serves only the log text. The range test must come before the
// cast, because casting an out-of-range double to int is undefined behaviour.
int SaturateToInt(double value, float original) {
    if (std::isnan(value)) {
        engine::LogError("MathUtils.RoundToInt: NaN has no whole value, using 0");
        return 0;
    }
    // Both int limits are exact in double. In float the upper one would become 2147483648 and let
    // that value through.
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    if (value < lowest || value > highest) {
        engine::LogError("MathUtils.RoundToInt: " + engine::ToInvariantString(original) +
                         " is beyond the 32-bit integer range, saturating");
        return value < lowest ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    }
    return static_cast<int>(value);
}

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 has floor -3, which is odd, so
// it gives -2. NaN and infinities pass through unchanged for SaturateToInt to handle.
double RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction > 0.5) return floor + 1;
    if (fraction < 0.5) return floor;
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

}  // namespace

int MathUtils::RoundToInt(float value, ValueRoundType roundType) {
    const double d = value;
    switch (roundType) {
        case ValueRoundType::RoundDown: return SaturateToInt(std::floor(d), value);
        case ValueRoundType::RoundUp: return SaturateToInt(std::ceil(d), value);
        case ValueRoundType::Round: break;
    }
    return SaturateToInt(RoundHalfEven(d), value);
}

int MathUtils::RoundToNearestDigit(float value, int roundTo) {
    if (roundTo == 0) {
        engine::LogError("MathUtils.RoundToNearestDigit: roundTo is 0, returning the value");
        return RoundToInt(value, ValueRoundType::RoundUp);
    }
    // With roundTo 5, 12 gives 2.4, so 3 steps and 15; -12 gives -2.4, so -2 steps and -10. The
    // 64-bit type keeps the product from overflowing before the range check.
    const std::int64_t steps = RoundToInt(value / static_cast<float>(roundTo), ValueRoundType::RoundUp);
    const std::int64_t result = steps * roundTo;
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min()) {
        engine::LogError("MathUtils.RoundToNearestDigit: result beyond the 32-bit integer range, saturating");
        return result > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    }
    return static_cast<int>(result);
}

engine::Vector3 MathUtils::GetRandomPoint(const engine::Bounds& bounds, VectorAxis axis) {
    engine::Random& random = engine::GlobalRandom();
    const engine::Vector3 min = bounds.Min();
    const engine::Vector3 max = bounds.Max();
    const float x = random.Range(min.x, max.x);
    const float y = random.Range(min.y, max.y);
    const float z = random.Range(min.z, max.z);
    return {HasAxis(axis, VectorAxis::X) ? x : 0.0f, HasAxis(axis, VectorAxis::Y) ? y : 0.0f,
            HasAxis(axis, VectorAxis::Z) ? z : 0.0f};
}
