#pragma once
// Shared by the animator suites: a journal in the runtime that state behaviours and event
// receivers write to, and controllers built from the same JSON as content files. Classes live
// in the "AnimTest" namespace of the registry.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "tests/support/RuntimeFixture.h"

namespace engine::animtest {

struct Journal {
    std::vector<std::string> lines;
};
std::vector<std::string>& Lines();

// Writes "enter <label>" and "exit <label>"; the hooks let a test act inside the callbacks.
class RecordingBehaviour : public StateMachineBehaviour {
    ENGINE_CLASS_IN("AnimTest", RecordingBehaviour, StateMachineBehaviour)

public:
    static void DeclareFields(FieldList<RecordingBehaviour>& fields);
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;

    std::string label;
    std::function<void(Animator&)> onEnter;
    std::function<void(Animator&)> onExit;
    AnimatorStateInfo lastEnterInfo;
};

// Takes "OnEvent" events and writes their key; other function names are not its own.
class EventRecorder : public Behaviour, public IAnimationEventReceiver {
    ENGINE_CLASS_IN("AnimTest", EventRecorder, Behaviour)

public:
    bool OnAnimationEvent(const AnimationEvent& animationEvent) override;
    std::function<void(const AnimationEvent&)> onEvent;
};

// {"class": "AnimTest.RecordingBehaviour", "fields": {"label": label}}
nlohmann::json Recording(const std::string& label);

// A state with a clip of `length` seconds and a recording behaviour labelled with its name.
nlohmann::json State(const std::string& name, float length = 0, nlohmann::json extra = nlohmann::json::object());

class AnimatorTest : public RuntimeFixture {
protected:
    // Fields as in a content file; faults are logged as for a file named "test controller".
    AnimatorController* MakeController(const nlohmann::json& fields);
    // A live object with an animator playing the controller and an event recorder.
    Animator* MakeAnimator(AnimatorController* controller, const std::string& name = "Hero");

    std::vector<std::string>& Journal() { return Lines(); }
    std::vector<std::string> TakeJournal() {
        std::vector<std::string> lines;
        lines.swap(Lines());
        return lines;
    }
};

}  // namespace engine::animtest
