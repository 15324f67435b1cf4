#pragma once
// Takes the animation events of its object's animator: clips call "OnEvent" with a key (the
// event's string parameter). Unless locked, the key goes to EventHandled, which subclasses give
// a meaning; here it does nothing. Events with another function name are not for this handler.
#include <string>

#include "engine/anim/AnimationEvent.h"
#include "engine/core/Component.h"

class AnimationEventHandler : public engine::Behaviour, public engine::IAnimationEventReceiver {
    ENGINE_CLASS(AnimationEventHandler, engine::Behaviour)

public:
    static constexpr const char* EventFunctionName = "OnEvent";

    bool IsLocked() const { return _isLocked; }
    void SetIsLocked(bool isLocked) { _isLocked = isLocked; }

    void OnEvent(const std::string& eventKey);
    bool OnAnimationEvent(const engine::AnimationEvent& animationEvent) override;

protected:
    virtual void EventHandled(const std::string& /*eventKey*/) {}

private:
    bool _isLocked = false;
};
