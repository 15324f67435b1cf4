#pragma once
// A repeated feedback: the kind, and the scaled seconds between two plays.
#include "framework/haptics/ImpactFeedback.h"

namespace TapticPlugin {

struct LoopImpactInfo {
    TapticPlugin::ImpactFeedback ImpactFeedback = TapticPlugin::ImpactFeedback::Light;
    float Delay = 0;
};

}  // namespace TapticPlugin
