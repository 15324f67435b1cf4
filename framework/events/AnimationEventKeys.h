#pragma once
// Keys that animation clips send on the event bus (through AnimationKeysEventHandler) and that
// code waits for.
#include <string>

class AnimationEventKeys {
public:
    // Sent by the transition popup's cover animation once the screen is covered.
    inline static const std::string CommonTransitionAnimationShowed = "CommonTransitionAnimationShowed";
};
