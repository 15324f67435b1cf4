/*
 * Assigns the colour when at least one channel, alpha included, is not approximately equal;
 * otherwise the stored value stays exactly as it was.
 */
#include "framework/helpers/CustomSetPropertyUtility.h"

#include "engine/math/Mathf.h"

bool CustomSetPropertyUtility::SetColor(engine::Color& currentValue, const engine::Color& newValue) {
    if (engine::MathfApproximately(currentValue.r, newValue.r) && engine::MathfApproximately(currentValue.g, newValue.g) &&
        engine::MathfApproximately(currentValue.b, newValue.b) && engine::MathfApproximately(currentValue.a, newValue.a))
        return false;
    currentValue = newValue;
    return true;
}
