#pragma once
// The named feedback kinds a haptic request plays; None plays nothing.
namespace TapticPlugin {

enum class ImpactFeedback {
    Light = 0,
    Medium = 1,
    Heavy = 2,
    Selection = 3,
    Success = 4,
    Warning = 5,
    Failure = 6,
    None = 7,
};

}  // namespace TapticPlugin
