#pragma once
// Rounding and random points. Conversions to int are defined for every float: NaN gives 0 and
// values beyond the int32 range saturate, each with one error line, since such a value
// means a fault upstream that should be seen but must not crash the frame.
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "framework/values/ValueRoundType.h"
#include "framework/values/VectorAxis.h"

class MathUtils {
public:
    // Computed in double, so whole floats beyond 2^24 keep their value.
    static int RoundToInt(float value, ValueRoundType roundType);
    // The smallest multiple of roundTo not below value (for positive roundTo). roundTo 0 has
    // no multiples: the value is returned as a whole number (rounded up), with an error line.
    static int RoundToNearestDigit(float value, int roundTo);
    // X, Y and Z drawn in that order between the bounds' min and max (all three always
    // drawn, so the random sequence does not depend on the mask); axes outside the mask are 0.
    static engine::Vector3 GetRandomPoint(const engine::Bounds& bounds, VectorAxis axis);
};
