/*
 * Maps the event's members to their JSON keys, so that clip files can list events; which function
 * names mean anything is left to the receivers.
 */
#include "engine/anim/AnimationEvent.h"

#include "engine/core/FieldCodec.h"

namespace engine {

void AnimationEvent::DeclareFields(FieldList<AnimationEvent>& fields) {
    fields.Add("Time", &AnimationEvent::Time)
        .Add("FunctionName", &AnimationEvent::FunctionName)
        .Add("StringParameter", &AnimationEvent::StringParameter)
        .Add("FloatParameter", &AnimationEvent::FloatParameter)
        .Add("IntParameter", &AnimationEvent::IntParameter);
}

}  // namespace engine
