/*
 * Drives Animator through whole playbacks and compares the order of its callbacks and events with
 * an expected journal. Controllers are built from JSON by the small helpers at the top; recording
 * behaviours and event receivers write to one shared journal, which TakeJournal hands over and
 * empties. Time moves either through the frame loop with Frame and Frames, or directly with
 * Evaluate where a test needs exact steps. An evaluation enters the default state if there is none
 * yet, takes a transition that is ready, and then advances the clip and fires the events it
 * passes. A transition that becomes ready by that advance therefore waits for the next evaluation.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/anim/AnimatorTestSupport.h"

namespace engine::animtest {
namespace {

using Json = nlohmann::json;
using Entries = std::vector<std::string>;

Json Trigger(const std::string& name) { return {{"Name", name}, {"Type", "Trigger"}}; }
// The threshold is written for every mode, although If and IfNot have no number to compare with.
Json When(const std::string& mode, const std::string& parameter, float threshold = 0) {
    return {{"Mode", mode}, {"Parameter", parameter}, {"Threshold", threshold}};
}
// With all defaults this describes a transition without conditions or exit time, which the
// controller rejects, so callers give at least one of them. An exit time of 1 means the whole clip
// has played.
Json To(const std::string& state, Json conditions = Json::array(), bool hasExitTime = false, float exitTime = 1) {
    return {{"To", state}, {"Conditions", conditions}, {"HasExitTime", hasExitTime}, {"ExitTime", exitTime}};
}

// The shape of every screen animator: hidden until "Show", a timed show clip that settles in
// "Shown", a hide clip back to "Hidden".
Json ScreenController() {
    // "Show" and "Hide" start from any state on their triggers, whereas the steps to "Shown" and
    // back to "Hidden" have no condition and rely on the exit time alone. The two events sit on
    // the very edges of the clip, at 0 and 0.5 s, to check that both ends count as passed.
    return {{"Parameters", {Trigger("Show"), Trigger("Hide")}},
            {"DefaultState", "Hidden"},
            {"States",
             {State("Hidden"),
              State("Show", 0.5f,
                    {{"Clip", {{"Length", 0.5}, {"Events", {{{"Time", 0}, {"StringParameter", "show-start"}},
                                                             {{"Time", 0.5}, {"StringParameter", "show-end"}}}}}},
                     {"Transitions", {To("Shown", Json::array(), true)}}}),
              State("Shown"),
              State("Hide", 0.25f, {{"Transitions", {To("Hidden", Json::array(), true)}}})}},
            {"AnyStateTransitions", {To("Show", {When("If", "Show")}), To("Hide", {When("If", "Hide")})}}};
}

// Plays one full round of showing and hiding, frame by frame. The frame length of 0.125 s is exact
// in binary, so the sums hit 0.5 and 0.25 without rounding.
TEST_F(AnimatorTest, ScreenAnimatorRunsShowAndHideOnTriggersThroughTheFrameLoop) {
    Animator* animator = MakeAnimator(MakeController(ScreenController()));
    Frame();  // the first frame has no time: only the default state is entered
    EXPECT_EQ(TakeJournal(), (Entries{"enter Hidden"}));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Hidden"));

    animator->SetTrigger("Show");
    // The transition is taken first and the same frame then plays 0.125 s of the new state, which
    // is why the event at time 0 is already in this journal.
    Frame(0.125);
    EXPECT_EQ(TakeJournal(), (Entries{"exit Hidden", "enter Show", "event show-start"}));
    EXPECT_FALSE(animator->Parameters().IsTriggerSet(Animator::StringToHash("Show"))) << "a taken transition consumes its trigger";

    // 0.5 s of clip at 0.125 s a frame: the end event on the fourth frame, the exit one later.
    EXPECT_EQ(FramesUntil([&] { return !Journal().empty(); }, 10, 0.125), 3);
    EXPECT_EQ(TakeJournal(), (Entries{"event show-end"}));
    // The clip is at its end, yet the state is still "Show": the exit is tested at the start of an
    // evaluation, before time moves on.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().NormalizedTime, 1.0f);
    Frame(0.125);
    EXPECT_EQ(TakeJournal(), (Entries{"exit Show", "enter Shown"}));

    animator->SetTrigger("Hide");
    // Frame one enters "Hide" and reaches 0.125 s, frame two reaches the end at 0.25 s, and frame
    // three leaves for "Hidden". The fourth shows that nothing further happens.
    Frames(4, 0.125);
    EXPECT_EQ(TakeJournal(), (Entries{"exit Shown", "enter Hide", "exit Hide", "enter Hidden"}));
    // IsName also accepts the name with its layer in front.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Base Layer.Hidden"));
}

// Checks step by step which events fire, in particular that an event lying exactly on the border
// between two steps fires once.
TEST_F(AnimatorTest, EventsFireWhenTheClipPassesTheirTime) {
    struct Case {
        const char* name;
        float length;
        bool loop;
        std::vector<float> eventTimes;
        std::vector<float> steps;
        // Holds one entry per element of steps; both are read with the same index.
        std::vector<Entries> firedPerStep;
    };
    // In the looping row the second step runs from 0.75 to 1.5 and passes 1.0, where round two
    // starts with "event 0", and 1.5, which is "event 0.5" of that round. The third step ends at
    // 2.25 and passes just the start at 2.0. In the fast row 10 s of a 0.1 s clip would be about
    // 100 rounds, but only 16 are fired.
    const Case cases[] = {
        {"once: at the start, midway and at the end, nothing after",
         1, false, {0, 0.5f, 1}, {0.25f, 0.25f, 0.25f, 0.25f, 0.25f},
         {{"event 0"}, {"event 0.5"}, {}, {"event 1"}, {}}},
        {"a step jumping over several events fires them in time order",
         1, false, {0.75f, 0.25f}, {0.1f, 0.9f}, {{}, {"event 0.25", "event 0.75"}}},
        {"looping: every round", 1, true, {0, 0.5f}, {0.75f, 0.75f, 0.75f},
         {{"event 0", "event 0.5"}, {"event 0", "event 0.5"}, {"event 0"}}},
        {"looping far faster than the frame: at most 16 rounds", 0.1f, true, {0.05f}, {10},
         {Entries(16, "event 0.05")}},
        {"a clip of no length fires once", 0, false, {0}, {0.5f, 0.5f}, {{"event 0"}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json events = Json::array();
        for (float time : c.eventTimes) {
            std::string label = std::to_string(time);
            // std::to_string gives six decimals, so 0.5 arrives as "0.500000" and becomes "0.5".
            // Whole numbers keep their point at first, as in "1.", which the next line removes.
            // The point also stops the trimming, so "0.000000" ends as "0" and not as an empty
            // string.
            label.erase(label.find_last_not_of('0') + 1);
            if (label.back() == '.') label.pop_back();
            events.push_back({{"Time", time}, {"StringParameter", label}});
        }
        // The state is written out without behaviours instead of using State(), so no enter or
        // exit entries mix with the events.
        Animator* animator = MakeAnimator(MakeController(
            {{"States", {{{"Name", "Clip"}, {"Clip", {{"Length", c.length}, {"Loop", c.loop}, {"Events", events}}}}}}}));
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            // The first call both enters the state and plays its step, so an event at time 0
            // belongs to step 0.
            animator->Evaluate(c.steps[i]);
            EXPECT_EQ(TakeJournal(), c.firedPerStep[i]) << "step " << i;
        }
        Object::DestroyImmediate(animator->GetGameObject());
    }
}

// Three animators share one controller and differ in clock or speed, which shows that playback
// time is kept per animator.
TEST_F(AnimatorTest, PlaysOnScaledTimeUnlessUnscaledAndFollowsItsSpeed) {
    const Json looping = {{"States", {{{"Name", "Loop"}, {"Clip", {{"Length", 1}, {"Loop", true}}}}}}};
    AnimatorController* controller = MakeController(looping);
    Animator* scaled = MakeAnimator(controller, "Scaled");
    Animator* unscaled = MakeAnimator(controller, "Unscaled");
    unscaled->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    Animator* fast = MakeAnimator(controller, "Fast");
    fast->SetSpeed(2);
    // Lets all three enter their state before the time scale changes.
    Frame();
    runtime.GetTime().SetTimeScale(0.5f);
    // Half a second of real time passes. The scaled animator gets 0.5 * 0.5 = 0.25 s, the unscaled
    // one 0.5 s, and the fast one 0.25 * 2 = 0.5 s; with a clip of 1 s these are also the
    // normalized times.
    Frames(2, 0.25);
    EXPECT_FLOAT_EQ(scaled->GetCurrentAnimatorStateInfo().NormalizedTime, 0.25f);
    EXPECT_FLOAT_EQ(unscaled->GetCurrentAnimatorStateInfo().NormalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(fast->GetCurrentAnimatorStateInfo().NormalizedTime, 0.5f);

    runtime.GetTime().SetTimeScale(0);
    Frames(2, 0.25);
    EXPECT_FLOAT_EQ(scaled->GetCurrentAnimatorStateInfo().NormalizedTime, 0.25f) << "frozen at time scale 0";
    // A looping clip reports 1 after a full round and doesn't wrap to 0.
    EXPECT_FLOAT_EQ(unscaled->GetCurrentAnimatorStateInfo().NormalizedTime, 1.0f);

    // A negative speed is refused with an error and the old value stays in force.
    scaled->SetSpeed(-1);
    ExpectErrors(1, "the speed -1");
    EXPECT_EQ(scaled->Speed(), 1);
}

// Each row builds the same two states with different conditions between them and tells whether
// 'Moved' is reached.
TEST_F(AnimatorTest, TransitionsTakeEffectOnlyWhenAllTheirConditionsHold) {
    struct Case {
        const char* name;
        Json conditions;
        std::function<void(Animator&)> set;
        bool moves;
    };
    // Leaves the parameters at their defaults, so "Attack" is false; that is enough for the IfNot
    // row to move.
    const auto none = [](Animator&) {};
    // Greater is strict: 0.5 against a threshold of 0.5 doesn't pass. In the "all must hold" row
    // "Attack" is true but "Speed" is still 0, so the single failing condition blocks the move.
    const Case cases[] = {
        {"If bool, set", {When("If", "Attack")}, [](Animator& a) { a.SetBool("Attack", true); }, true},
        {"If bool, clear", {When("If", "Attack")}, none, false},
        {"IfNot bool", {When("IfNot", "Attack")}, none, true},
        {"Greater float, above", {When("Greater", "Speed", 0.5f)}, [](Animator& a) { a.SetFloat("Speed", 0.6f); }, true},
        {"Greater float, equal", {When("Greater", "Speed", 0.5f)}, [](Animator& a) { a.SetFloat("Speed", 0.5f); }, false},
        {"Less float", {When("Less", "Speed", 0.5f)}, [](Animator& a) { a.SetFloat("Speed", 0.4f); }, true},
        {"Greater int", {When("Greater", "Level", 2)}, [](Animator& a) { a.SetInteger("Level", 3); }, true},
        {"Equals int", {When("Equals", "Level", 2)}, [](Animator& a) { a.SetInteger("Level", 2); }, true},
        {"Equals int, other", {When("Equals", "Level", 2)}, [](Animator& a) { a.SetInteger("Level", 3); }, false},
        {"NotEqual int", {When("NotEqual", "Level", 2)}, [](Animator& a) { a.SetInteger("Level", 3); }, true},
        {"If trigger", {When("If", "Go")}, [](Animator& a) { a.SetTrigger("Go"); }, true},
        {"all must hold", {When("If", "Attack"), When("Greater", "Speed", 1)}, [](Animator& a) { a.SetBool("Attack", true); }, false},
        {"the trigger of a transition that fails elsewhere stays set", {When("If", "Go"), When("If", "Attack")},
         [](Animator& a) { a.SetTrigger("Go"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Animator* animator = MakeAnimator(MakeController(
            {{"Parameters",
              {{{"Name", "Attack"}, {"Type", "Bool"}}, {{"Name", "Speed"}, {"Type", "Float"}},
               {{"Name", "Level"}, {"Type", "Int"}}, Trigger("Go")}},
             {"States", {State("Idle", 0, {{"Transitions", {To("Moved", c.conditions)}}}), State("Moved")}}}));
        // Enters 'Idle' without moving time. The parameter is set after that, and the second
        // evaluation tests the transition.
        animator->Evaluate(0);
        c.set(*animator);
        animator->Evaluate(0);
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().IsName("Moved"), c.moves);
        // A trigger is used up when its transition is taken, not when its condition is tested. The
        // row is found by the start of its name, so a new name must keep that beginning or this
        // check no longer runs.
        if (std::string(c.name).starts_with("the trigger")) {
            EXPECT_TRUE(animator->Parameters().IsTriggerSet(Animator::StringToHash("Go")));
        }
        Object::DestroyImmediate(animator->GetGameObject());
        // Empties the shared journal; the entries themselves don't matter here.
        TakeJournal();
    }
}

TEST_F(AnimatorTest, ExitTimeWaitsForThatShareOfTheClipAndAnyStateTransitionsComeFirst) {
    Animator* animator = MakeAnimator(MakeController(
        {{"Parameters", {Trigger("Stop")}},
         {"States",
          {State("Run", 1, {{"Transitions", {To("Walk", Json::array(), true, 0.5f)}}}), State("Walk"), State("Stopped")}},
         {"AnyStateTransitions", {To("Stopped", {When("If", "Stop")})}}}));
    animator->Evaluate(0.25f);
    animator->Evaluate(0.125f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Run"));
    // The steps add up to 0.25, 0.375 and 0.5 of the clip, so the exit to 'Walk' is ready from
    // here on.
    animator->Evaluate(0.125f);  // reaches 0.5 of the clip; the exit is taken at the next evaluation
    animator->SetTrigger("Stop");
    // Both transitions are ready in this evaluation. The one from any state wins, and 'Walk' never
    // appears in the journal.
    animator->Evaluate(0);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Stopped"));
    EXPECT_EQ(TakeJournal(), (Entries{"enter Run", "exit Run", "enter Stopped"}));
}

// The controller is shared but the behaviours are not: each animator gets its own objects, listed
// in the order of the states.
TEST_F(AnimatorTest, EachAnimatorHasItsOwnBehavioursWhichDieWithIt) {
    AnimatorController* controller = MakeController({{"States", {State("A"), State("B")}}});
    Animator* first = MakeAnimator(controller, "First");
    Animator* second = MakeAnimator(controller, "Second");
    const auto mine = first->GetBehaviours<RecordingBehaviour>();
    const auto theirs = second->GetBehaviours<RecordingBehaviour>();
    ASSERT_EQ(mine.size(), 2u);
    ASSERT_EQ(theirs.size(), 2u);
    EXPECT_NE(mine[0], theirs[0]);
    EXPECT_EQ(mine[0]->label, "A");
    EXPECT_EQ(mine[1]->label, "B");
    // Asking for the base class finds the derived behaviours too.
    EXPECT_TRUE(first->GetBehaviours<StateMachineBehaviour>().size() == 2);

    // The references are taken while both objects are alive; afterwards they tell whether the
    // object is gone, which the plain pointers in mine could not.
    const Ref<RecordingBehaviour> gone(mine[0]);
    const Ref<RecordingBehaviour> kept(theirs[0]);
    Object::Destroy(first->GetGameObject());
    // Gives the requested destruction a frame in which to be carried out before it is checked.
    Frame();
    EXPECT_TRUE(gone.IsEmpty());
    EXPECT_FALSE(kept.IsEmpty());
}

// Play works at once when called from outside, but a call from inside a callback is kept until the
// running change is complete. Exit and enter entries therefore stay in pairs and don't nest.
TEST_F(AnimatorTest, StateChangesAskedForInsideACallbackFollowTheChangeInProgress) {
    Animator* animator = MakeAnimator(MakeController({{"States", {State("A"), State("B"), State("C")}}}));
    auto behaviours = animator->GetBehaviours<RecordingBehaviour>();
    behaviours[0]->onEnter = [](Animator& a) { a.Play("B"); };
    behaviours[1]->onExit = [](Animator& a) { a.Play("C"); };
    animator->Evaluate(0);
    EXPECT_EQ(TakeJournal(), (Entries{"enter A", "exit A", "enter B"}));
    // Without this, entering 'A' would ask for 'B' again and hide the request made by the exit of
    // 'B'.
    behaviours[0]->onEnter = nullptr;
    animator->Play("A");
    EXPECT_EQ(TakeJournal(), (Entries{"exit B", "enter A", "exit A", "enter C"}))
        << "B's exit asked for C: the change to A is carried out first, then C";

    // Behaviours that bounce for ever are stopped.
    behaviours[0]->onEnter = [](Animator& a) { a.Play("B"); };
    behaviours[1]->onEnter = [](Animator& a) { a.Play("A"); };
    // Removes the detour to 'C', so that 'A' and 'B' ask for each other without end.
    behaviours[1]->onExit = nullptr;
    animator->Play("A");
    ExpectErrors(1, "keep asking for other states");
    // The bouncing filled the journal with a number of entries that this test leaves open.
    TakeJournal();

    animator->Play("Nowhere");
    ExpectLog(LogLevel::Warning, 1, "no state with the hash");
}

TEST_F(AnimatorTest, CallbacksThatDestroyOrRedirectTheAnimatorEndTheEvaluation) {
    // Both events lie at the same time, so one Evaluate(1) passes the two of them. Whatever "one"
    // does then decides whether "two" is still delivered.
    const Json twoEvents = {{"States",
                             {State("A", 1, {{"Clip", {{"Length", 1}, {"Events", {{{"Time", 0.5}, {"StringParameter", "one"}},
                                                                               {{"Time", 0.5}, {"StringParameter", "two"}}}}}}}),
                              State("B")}}};
    {
        SCOPED_TRACE("a receiver that plays another state");
        Animator* animator = MakeAnimator(MakeController(twoEvents));
        animator->GetGameObject()->GetComponent<EventRecorder>()->onEvent = [animator](const AnimationEvent&) { animator->Play("B"); };
        animator->Evaluate(1);
        // "two" is missing: once a receiver has changed the state, the remaining events of the old
        // clip are dropped.
        EXPECT_EQ(TakeJournal(), (Entries{"enter A", "event one", "exit A", "enter B"}));
        Object::DestroyImmediate(animator->GetGameObject());
    }
    {
        SCOPED_TRACE("a receiver that destroys the animated object");
        Animator* animator = MakeAnimator(MakeController(twoEvents));
        GameObject* object = animator->GetGameObject();
        object->GetComponent<EventRecorder>()->onEvent = [object](const AnimationEvent&) { Object::DestroyImmediate(object); };
        animator->Evaluate(1);
        // The object is gone by now, so only the journal is looked at and no DestroyImmediate
        // follows, unlike in the block above.
        EXPECT_EQ(TakeJournal(), (Entries{"enter A", "event one"}));
    }
    {
        SCOPED_TRACE("an exit callback that destroys the animated object");
        Animator* animator = MakeAnimator(MakeController(twoEvents));
        GameObject* object = animator->GetGameObject();
        // The animator must be in 'A' first, otherwise Play would have no state to leave and the
        // exit callback would not run.
        animator->Evaluate(0);
        // The callback destroys the object whose animator is in the middle of a change, so 'B'
        // must not be entered afterwards.
        animator->GetBehaviours<RecordingBehaviour>()[0]->onExit = [object](Animator&) { Object::DestroyImmediate(object); };
        animator->Play("B");
        EXPECT_EQ(TakeJournal(), (Entries{"enter A", "exit A"}));
    }
    {
        SCOPED_TRACE("a callback that throws");
        Animator* animator = MakeAnimator(MakeController({{"States", {State("A"), State("B")}}}));
        animator->Evaluate(0);
        // An exception is logged and doesn't stop the change: 'B' is entered as usual.
        animator->GetBehaviours<RecordingBehaviour>()[0]->onExit = [](Animator&) { throw std::runtime_error("broken"); };
        animator->Play("B");
        ExpectLog(LogLevel::Exception, 1, "OnStateExit of RecordingBehaviour failed: broken");
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("B"));
        EXPECT_EQ(TakeJournal(), (Entries{"enter A", "exit A", "enter B"}));
    }
    Frame();
}

// Switching the object off and on starts the animator afresh, both in its state and in its
// parameters.
TEST_F(AnimatorTest, ReenablingRebindsToTheDefaultStateAndParameterDefaults) {
    Animator* animator = MakeAnimator(MakeController(
        {{"Parameters", {{{"Name", "Speed"}, {"Type", "Float"}, {"Default", 1.5}}, {{"Name", "Armed"}, {"Type", "Bool"}, {"Default", true}}}},
         {"DefaultState", "Idle"},
         {"States", {State("Run"), State("Idle")}}}));
    // The defaults can be read before the first evaluation.
    EXPECT_EQ(animator->GetFloat("Speed"), 1.5f);
    EXPECT_TRUE(animator->GetBool("Armed"));
    animator->Evaluate(0);
    animator->Play("Run");
    animator->SetFloat("Speed", 3);
    TakeJournal();

    animator->GetGameObject()->SetActive(false);
    EXPECT_TRUE(Journal().empty()) << "disabling leaves the state without exit callbacks";
    animator->GetGameObject()->SetActive(true);
    // A hash of 0 means that no state is active; the default one is entered by the next frame, not
    // by the activation itself.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().ShortNameHash, 0);
    EXPECT_EQ(animator->GetFloat("Speed"), 1.5f);
    Frame();
    EXPECT_EQ(TakeJournal(), (Entries{"enter Idle"}));
    // Behaviours follow the order of the states, and 'Idle' is declared second, hence index 1.
    EXPECT_EQ(animator->GetBehaviours<RecordingBehaviour>()[1]->lastEnterInfo.ShortNameHash, Animator::StringToHash("Idle"));
}

TEST_F(AnimatorTest, EventsGoToEveryReceiverOnTheObjectAndUntakenOnesAreReported) {
    Animator* animator = MakeAnimator(MakeController({{"States", {State("A")}}}));
    GameObject* object = animator->GetGameObject();
    // MakeAnimator has already put one recorder on the object, so this is the second and each
    // event is written twice.
    auto* second = object->AddComponent<EventRecorder>();
    second->SetEnabled(false);
    animator->FireEvent("hit");
    EXPECT_EQ(TakeJournal(), (Entries{"event hit", "event hit"})) << "disabled receivers take events too";

    AnimationEvent other;
    // The recorders don't take this function name, so the event finds no receiver. The empty
    // quotes in the warning are its string parameter, which was not set.
    other.FunctionName = "OnAttack";
    animator->FireEvent(other);
    ExpectLog(LogLevel::Warning, 1, "Animation event 'OnAttack' (\"\") on 'Hero' has no receiver");

    GameObject* child = GameObject::Create("Child");
    child->GetTransform().SetParent(&object->GetTransform());
    child->AddComponent<EventRecorder>();
    animator->FireEvent("only-own-object");
    // Two entries and not three: the recorder on the child is not asked.
    EXPECT_EQ(TakeJournal().size(), 2u);
}

// Having no controller is a permitted condition. Frames pass without a state being entered,
// queries answer with 0 or false, and Play leaves a warning.
TEST_F(AnimatorTest, WithoutAControllerItDoesNothingAndSaysSoWhenAskedToPlay) {
    GameObject* object = GameObject::Create("Bare");
    auto* animator = object->AddComponent<Animator>();
    Frames(2);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().FullPathHash, 0);
    animator->Play("Any");
    ExpectLog(LogLevel::Warning, 1, "no controller");
    EXPECT_FALSE(animator->HasState(0, Animator::StringToHash("Any")));
}

}  // namespace
}  // namespace engine::animtest
