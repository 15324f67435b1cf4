/*
 * Provides the recording side of the animator suites. MakeController turns JSON into a controller
 * through ReadObjectFields, and MakeAnimator puts it on a new object together with an
 * EventRecorder. As the animator runs, the state behaviours and the recorder append lines to one
 * journal, a service of the current Runtime, so a Runtime has to be current whenever Lines() is
 * called. Tests then compare the order of those lines.
 */
#include "tests/engine/anim/AnimatorTestSupport.h"

#include "engine/content/ObjectFields.h"
#include "engine/core/FieldCodec.h"

namespace engine::animtest {

ENGINE_REGISTER(RecordingBehaviour);
ENGINE_REGISTER(EventRecorder);

std::vector<std::string>& Lines() { return Runtime::Current().Service<Journal>().lines; }

void RecordingBehaviour::DeclareFields(FieldList<RecordingBehaviour>& fields) { fields.Add("label", &RecordingBehaviour::label); }

void RecordingBehaviour::OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int) {
    lastEnterInfo = stateInfo;
    // The line goes in before the hook runs, so lines the hook itself causes come after it.
    Lines().push_back("enter " + label);
    // Copies: a hook may destroy this behaviour's animator, and so this behaviour.
    if (auto hook = onEnter) hook(animator);
}

void RecordingBehaviour::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
    Lines().push_back("exit " + label);
    if (auto hook = onExit) hook(animator);
}

bool EventRecorder::OnAnimationEvent(const AnimationEvent& animationEvent) {
    // False reports that the event was not taken; nothing is written for it.
    if (animationEvent.FunctionName != "OnEvent") return false;
    Lines().push_back("event " + animationEvent.StringParameter);
    if (auto hook = onEvent) hook(animationEvent);
    return true;
}

nlohmann::json Recording(const std::string& label) {
    return {{"class", "AnimTest.RecordingBehaviour"}, {"fields", {{"label", label}}}};
}

nlohmann::json State(const std::string& name, float length, nlohmann::json extra) {
    nlohmann::json state = {{"Name", name}, {"Clip", {{"Length", length}}}, {"Behaviours", {Recording(name)}}};
    // Keys in `extra` replace the defaults, so passing "Behaviours" drops the recording behaviour
    // and the state no longer writes to the journal.
    for (auto it = extra.begin(); it != extra.end(); ++it) state[it.key()] = it.value();
    return state;
}

namespace {
class NoFileContext final : public ReadContext {
public:
    NoFileContext() { file = "test controller"; }
    Object* ResolveLocal(const std::string&) override { return nullptr; }
    Object* ResolveGuid(const std::string&) override { return nullptr; }
};
}  // namespace

AnimatorController* AnimatorTest::MakeController(const nlohmann::json& fields) {
    auto* controller = runtime.Objects().Create<AnimatorController>();
    controller->SetName("Screen");
    // Both resolvers give null, so fields can't refer to other objects or assets here.
    NoFileContext context;
    ReadObjectFields(*controller, fields, context);
    return controller;
}

Animator* AnimatorTest::MakeAnimator(AnimatorController* controller, const std::string& name) {
    GameObject* object = GameObject::Create(name);
    object->AddComponent<EventRecorder>();
    auto* animator = object->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(controller);
    return animator;
}

}  // namespace engine::animtest
