/*
 * Filters animator events by function name, then by the lock, before a key reaches EventHandled.
 */
#include "framework/events/AnimationEventHandler.h"

ENGINE_REGISTER(AnimationEventHandler);

void AnimationEventHandler::OnEvent(const std::string& eventKey) {
    if (_isLocked) return;
    EventHandled(eventKey);
}

bool AnimationEventHandler::OnAnimationEvent(const engine::AnimationEvent& animationEvent) {
    if (animationEvent.FunctionName != EventFunctionName) return false;
    OnEvent(animationEvent.StringParameter);
    // True even while locked: the event was taken and only its key dropped.
    return true;
}
