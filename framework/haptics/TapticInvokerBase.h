#pragma once
// A platform's way of playing haptics. The manager asks IsSupported before every request.
#include "framework/haptics/ImpactFeedback.h"

namespace TapticPlugin {

class TapticInvokerBase {
public:
    virtual ~TapticInvokerBase() = default;
    virtual bool IsSupported() const = 0;
    virtual void Impact(ImpactFeedback feedback) = 0;
    // Amplitude 1..255 and a duration in milliseconds given as the frequency.
    virtual void CustomImpact(float amplitude, float frequency) = 0;
};

}  // namespace TapticPlugin
