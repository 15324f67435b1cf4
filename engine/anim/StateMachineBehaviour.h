#pragma once
// A behaviour attached to a state of an animator controller. The controller holds only the
// class and its fields; each animator makes its own instances when it takes the controller and
// destroys them with itself, so two animators on one controller never share one. Callbacks run
// inside the animator's evaluation, on the main thread. An instance is an engine object: hold
// it through Ref across frames.
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/ClassInfo.h"

namespace engine {

class Animator;

class StateMachineBehaviour : public Object {
    ENGINE_CLASS(StateMachineBehaviour, Object)

public:
    // After the animator has switched to the state.
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
    // Before the animator leaves the state for another (or the same one again).
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int /*layerIndex*/) {}
};

}  // namespace engine
