#include "framework/rewards/CurrencyRewardSO.h"

#include <cmath>

namespace Quenlow::ResourcesFramework {

float CurrencyRewardAmount(float multiplier, float amount, float additionalAmount) {
    // Kept as two float operations: a fused multiply-add would round once and change ties.
    const float product = multiplier * amount;
    const float sum = product + additionalAmount;
    // nearbyint rounds in the default mode, to nearest with ties to even.
    return static_cast<float>(std::nearbyint(static_cast<double>(sum)));
}

}  // namespace Quenlow::ResourcesFramework
