/*
 * Passes an animator state's enter and exit on to subscribers; only the enter event carries the
 * state info.
 */
#include "framework/events/StateMachineCustomBehaviour.h"

ENGINE_REGISTER(StateMachineCustomBehaviour);

void StateMachineCustomBehaviour::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo& stateInfo, int) {
    OnStateEnterEvent.Raise(stateInfo);
}

void StateMachineCustomBehaviour::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
    OnStateExitEvent.Raise();
}
