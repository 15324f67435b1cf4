#pragma once
// A state behaviour that turns its state's enter and exit into events, for code that has to
// follow an animator (a screen ends its hide animation on the first exit of its hide state).
// Each animator has its own instance: find it with Animator::GetBehaviours.
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Event.h"

class StateMachineCustomBehaviour : public engine::StateMachineBehaviour {
    ENGINE_CLASS(StateMachineCustomBehaviour, engine::StateMachineBehaviour)

public:
    engine::Event<const engine::AnimatorStateInfo&> OnStateEnterEvent;
    engine::Event<> OnStateExitEvent;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
};
