#pragma once
// The invoker of platforms without haptics (every desktop build): not supported, does nothing.
#include "framework/haptics/TapticInvokerBase.h"

namespace TapticPlugin {

class DummyTapticInvoker final : public TapticInvokerBase {
public:
    bool IsSupported() const override { return false; }
    void Impact(ImpactFeedback) override {}
    void CustomImpact(float, float) override {}
};

}  // namespace TapticPlugin
