#pragma once
// A timed event of an animation clip, and the components that take it. When the animator plays
// past an event's time it hands the event to every live component of its own object that
// implements IAnimationEventReceiver (enabled or not, as a clip calls its object's methods by
// name); each one answers whether it took the event, by its function name. An event nobody
// takes is reported with a warning.
#include <string>

#include "engine/core/ClassInfo.h"

namespace engine {

struct AnimationEvent {
    // Seconds from the clip's start, within the clip's length.
    float Time = 0;
    // What the receivers dispatch on: the method-style handler the event stands for.
    std::string FunctionName = "OnEvent";
    std::string StringParameter;
    float FloatParameter = 0;
    int IntParameter = 0;

    static void DeclareFields(FieldList<AnimationEvent>& fields);
};

class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    // True when this receiver handles events of that function name.
    virtual bool OnAnimationEvent(const AnimationEvent& animationEvent) = 0;
};

}  // namespace engine
