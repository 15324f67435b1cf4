#pragma once
// A state behaviour that sends `exitKey` on the event bus, with no parameters, each time its
// animator leaves the state it is attached to.
#include <string>

#include "engine/anim/StateMachineBehaviour.h"

class StateAnimatorListener : public engine::StateMachineBehaviour {
    ENGINE_CLASS(StateAnimatorListener, engine::StateMachineBehaviour)

public:
    static void DeclareFields(engine::FieldList<StateAnimatorListener>& fields);

    std::string exitKey;

    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
};
