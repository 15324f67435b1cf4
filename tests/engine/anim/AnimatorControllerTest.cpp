/*
 * Feeds AnimatorController faulty and sound descriptions and checks both what is reported and what
 * can still be used. Descriptions arrive by three routes: JSON fields handed to MakeController,
 * asset files loaded through ResourceStore, and a controller filled in by code. Faults of meaning,
 * such as a transition to a missing state, are checked on the graph from GetGraph; faults of form,
 * such as a wrong type, are checked after a load and carry a file and field path. The last two
 * tests put a controller behind an Animator, which keeps the graph it started with even when the
 * controller is edited.
 */
#include "engine/anim/AnimatorController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/content/Instantiate.h"
#include "engine/content/ResourceStore.h"
#include "tests/engine/anim/AnimatorTestSupport.h"

namespace engine::animtest {
namespace {

using Json = nlohmann::json;
using Graph = AnimatorController::Graph;

// Pairs that each start with a string become one JSON object, so this is a single parameter and
// callers wrap it in another pair of braces to get the array that "Parameters" holds.
Json Go() { return {{"Name", "Go"}, {"Type", "Trigger"}}; }
// One brace level deeper than Go(): the result is already an array with one condition in it, so it
// goes straight into "Conditions" without more braces.
Json IfGo() { return {{{"Mode", "If"}, {"Parameter", "Go"}}}; }

// Each row has exactly one fault, because the loop expects exactly one error per row. A row that
// needs a transition therefore gives it a condition or an exit time, unless the lack of both is
// the fault under test.
TEST_F(AnimatorTest, EachFaultOfTheGraphIsOneErrorAndTheRestStillPlays) {
    struct Case {
        const char* name;
        Json fields;
        const char* error;
        // May be empty: the row about the unfitting mode passes nullptr and checks the message
        // alone.
        std::function<void(const Graph&)> check;
    };
    // Two kinds of repair are covered. Entries that can't be used are dropped, such as the second
    // 'A' or the nameless state, which leaves one state. Values out of range are replaced: a speed
    // of -2 becomes 1, an exit time of -1 becomes 0, and an event at 2 s in a clip of 1 s moves to
    // 1. An unknown default state falls back to index 0, while a graph without states has the
    // default -1.
    const Case cases[] = {
        {"no states", Json::object(), "AnimatorController 'Screen': has no states",
         [](const Graph& g) { EXPECT_EQ(g.defaultState, -1); }},
        {"a state twice", {{"States", {{{"Name", "A"}}, {{"Name", "A"}}}}}, "the state 'A' is declared twice",
         [](const Graph& g) { EXPECT_EQ(g.states.size(), 1u); }},
        {"a state without a name", {{"States", {{{"Name", ""}}, {{"Name", "B"}}}}}, "a state without a name",
         [](const Graph& g) { EXPECT_EQ(g.states.size(), 1u); }},
        {"an unknown default state", {{"DefaultState", "Nope"}, {"States", {{{"Name", "A"}}, {{"Name", "B"}}}}},
         "the default state 'Nope' does not exist; 'A' is used", [](const Graph& g) { EXPECT_EQ(g.defaultState, 0); }},
        {"a transition to an unknown state",
         {{"Parameters", {Go()}},
          {"States", {{{"Name", "A"}, {"Transitions", {{{"To", "Nope"}, {"Conditions", IfGo()}}, {{"To", "B"}, {"Conditions", IfGo()}}}}},
                      {{"Name", "B"}}}}},
         "state 'A': the transition to 'Nope' names no state",
         [](const Graph& g) {
             // The ASSERT guards the index on the next line; on failure it leaves just this
             // lambda, and the loop goes on to the next row.
             ASSERT_EQ(g.states[0].transitions.size(), 1u);
             // Targets are indexes into the states, so 1 is 'B'. The transition to 'Nope' came
             // first in the list and is gone, which moves the one to 'B' up to position 0.
             EXPECT_EQ(g.states[0].transitions[0].target, 1);
         }},
        {"a transition that would always be taken", {{"States", {{{"Name", "A"}, {"Transitions", {{{"To", "A"}}}}}}}},
         "has neither conditions nor an exit time", [](const Graph& g) { EXPECT_TRUE(g.states[0].transitions.empty()); }},
        {"a condition on an unknown parameter",
         {{"AnyStateTransitions", {{{"To", "A"}, {"Conditions", {{{"Mode", "If"}, {"Parameter", "Jump"}}}}}}}, {"States", {{{"Name", "A"}}}}},
         "any state: the transition to 'A' tests the unknown parameter 'Jump'",
         [](const Graph& g) { EXPECT_TRUE(g.anyStateTransitions.empty()); }},
        {"a mode that does not fit the parameter",
         {{"Parameters", {Go()}},
          {"States", {{{"Name", "A"}, {"Transitions", {{{"To", "A"}, {"Conditions", {{{"Mode", "Greater"}, {"Parameter", "Go"}}}}}}}}}}},
         "the mode \"Greater\" can't test the Trigger 'Go'", nullptr},
        {"a negative exit time",
         {{"States", {{{"Name", "A"}, {"Transitions", {{{"To", "A"}, {"HasExitTime", true}, {"ExitTime", -1}}}}}}}},
         "negative exit time; 0 is used", [](const Graph& g) { EXPECT_EQ(g.states[0].transitions[0].exitTime, 0); }},
        {"a negative clip length", {{"States", {{{"Name", "A"}, {"Clip", {{"Length", -1}}}}}}}, "is negative; 0 is used",
         [](const Graph& g) { EXPECT_EQ(g.states[0].clip->GetChecked()->length, 0); }},
        {"a negative state speed", {{"States", {{{"Name", "A"}, {"Speed", -2}}}}}, "the speed is negative; 1 is used",
         [](const Graph& g) { EXPECT_EQ(g.states[0].speed, 1); }},
        {"an event beyond the clip",
         {{"States", {{{"Name", "A"}, {"Clip", {{"Length", 1}, {"Events", {{{"Time", 2}, {"StringParameter", "late"}}}}}}}}}},
         "the event 'OnEvent' at 2.000000 s lies outside the clip",
         [](const Graph& g) { EXPECT_EQ(g.states[0].clip->GetChecked()->events[0].Time, 1); }},
        {"a parameter twice", {{"Parameters", {Go(), {{"Name", "Go"}, {"Type", "Bool"}}}}, {"States", {{{"Name", "A"}}}}},
         "the parameter 'Go' is declared twice",
         [](const Graph& g) {
             // The first declaration wins: 'Go' stays a Trigger and the later Bool of the same
             // name is left out.
             ASSERT_EQ(g.parameters.Parameters().size(), 1u);
             EXPECT_EQ(g.parameters.Parameters()[0].type, AnimatorParameterType::Trigger);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto graph = MakeController(c.fields)->GetGraph();
        // The count is for this row alone, not a running total, so it has to be checked before the
        // next controller is built.
        ExpectErrors(1, c.error);
        // Calling an empty std::function throws std::bad_function_call, hence the test before the
        // call.
        if (c.check) c.check(*graph);
    }
}

// Covers what is found while the fields are read from a file. The expected paths name the exact
// place, with indexes counted from zero: the first condition of the first any-state transition is
// 'AnyStateTransitions[0].Conditions[0]'.
TEST_F(AnimatorTest, FaultsInTheFileAreReportedWithTheFileAndTheField) {
    struct Case {
        Json fields;
        const char* error;
    };
    // Behaviours are checked in steps: the class must exist, it must be a StateMachineBehaviour,
    // the entry may hold no stray key such as "extra", and the keys under "fields" must belong to
    // the class. "lable" fails that last step, since the field is called label.
    const Case cases[] = {
        {{{"Parameters", {{{"Name", "Show"}, {"Type", "Str"}}}}}, "field 'Parameters[0].Type': expected one of \"Float\", \"Int\", \"Bool\", \"Trigger\""},
        {{{"Parameters", {{{"Name", "Show"}, {"Type", "Trigger"}, {"Default", true}}}}}, "field 'Parameters[0].Default': a trigger has no default value"},
        {{{"Parameters", {{{"Name", "Speed"}, {"Type", "Float"}, {"Default", "fast"}}}}}, "field 'Parameters[0].Default': expected a number"},
        {{{"Parameters", {{{"Type", "Bool"}}}}}, "field 'Parameters[0]': a parameter needs a name"},
        {{{"AnyStateTransitions", {{{"To", "A"}, {"Conditions", {{{"Mode", "Bigger"}}}}}}}}, "field 'AnyStateTransitions[0].Conditions[0].Mode': expected one of \"If\""},
        {{{"States", {{{"Name", "A"}, {"Behaviours", {{{"class", "Nope"}}}}}}}}, "field 'States[0].Behaviours[0]': unknown class 'Nope'"},
        {{{"States", {{{"Name", "A"}, {"Behaviours", {{{"class", "Animator"}}}}}}}}, "field 'States[0].Behaviours[0]': the class 'Animator' is no StateMachineBehaviour"},
        {{{"States", {{{"Name", "A"}, {"Behaviours", {{{"class", "StateMachineBehaviour"}, {"extra", 1}}}}}}}}, "field 'States[0].Behaviours[0].extra': unknown field"},
        {{{"States", {{{"Name", "A"}, {"Behaviours", {{{"class", "AnimTest.RecordingBehaviour"}, {"fields", {{"lable", "x"}}}}}}}}}},
         "field 'States[0].Behaviours[0].fields.lable': unknown field"},
        {{{"States", {{{"Name", "A"}, {"Clip", {{"Events", {{{"Time", "soon"}}}}}}}}}}, "field 'States[0].Clip.Events[0].Time': expected a number"},
    };
    // A row's index becomes its file name, Broken0 to Broken9, and the second loop rebuilds the
    // same names. All files are written before the single InstallContent, so one installation
    // serves every load.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        WriteContent("Assets/Resources/Anim/Broken" + std::to_string(i) + ".asset",
                     {{"class", "AnimatorController"}, {"fields", cases[i].fields}});
    InstallContent();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].error);
        const std::string name = "Broken" + std::to_string(i);
        // The store takes the path below Assets/Resources and without its extension, while the
        // error text carries the full path.
        auto* controller = runtime.Service<ResourceStore>().Load<AnimatorController>("Anim/" + name);
        // A faulty field doesn't make the load fail; the controller still comes back.
        ASSERT_NE(controller, nullptr);
        ExpectErrors(1, "Assets/Resources/Anim/" + name + ".asset: " + cases[i].error);
    }
}

// Follows a controller from its file through a prefab reference and Instantiate to a playing
// Animator, so a break in any of these links shows here.
TEST_F(AnimatorTest, ControllerAssetDrivesAnAnimatorOfATemplateCopy) {
    WriteContent("Assets/Resources/Anim/Door.asset",
                 {{"class", "AnimatorController"},
                  {"fields",
                   {{"Parameters", {{{"Name", "Open"}, {"Type", "Trigger"}}, {{"Name", "Weight"}, {"Type", "Int"}, {"Default", 3}}}},
                    {"DefaultState", "Closed"},
                    {"States",
                     {State("Closed"),
                      State("Opening", 0.5f, {{"Clip", {{"Name", "DoorOpen"}, {"Length", 0.5}, {"Events", {{{"Time", 0.25}, {"StringParameter", "creak"}}}}}}})}},
                    {"AnyStateTransitions", {{{"To", "Opening"}, {"Conditions", {{{"Mode", "If"}, {"Parameter", "Open"}}}}}}}}}});
    // The recorder sits on the same object as the Animator, which is where animation events are
    // delivered; without it "creak" would not reach the journal.
    WriteContent("Assets/Resources/Prefabs/Door.prefab",
                 {{"root",
                   {{"components",
                     {{{"class", "AnimTest.EventRecorder"}},
                      {{"class", "Animator"}, {"fields", {{"controller", GuidRef("Assets/Resources/Anim/Door.asset")}, {"updateMode", "UnscaledTime"}}}}}}}}});
    InstallContent();
    auto* prefab = runtime.Service<ResourceStore>().Load<GameObject>("Prefabs/Door");
    ASSERT_NE(prefab, nullptr);
    GameObject* door = Instantiate(*prefab);
    auto* animator = door->GetComponent<Animator>();
    ASSERT_NE(animator->RuntimeAnimatorController(), nullptr);
    EXPECT_EQ(animator->UpdateMode(), AnimatorUpdateMode::UnscaledTime);
    EXPECT_EQ(animator->GetInteger("Weight"), 3);
    // One behaviour for each of the two states, 'Closed' and 'Opening'.
    EXPECT_EQ(animator->GetBehaviours<RecordingBehaviour>().size(), 2u);

    // Enters 'Closed' before the trigger is set, so that the journal shows a real change of state
    // afterwards.
    Frame();
    runtime.GetTime().SetTimeScale(0);  // the door runs on real time
    animator->SetTrigger("Open");
    // The first frame takes the transition and already plays 0.125 s of 'Opening', the second
    // reaches 0.25 s and fires "creak", and the third ends at 0.375 s, short of the clip's 0.5 s.
    Frames(3, 0.125);
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"enter Closed", "exit Closed", "enter Opening", "event creak"}));
}

TEST_F(AnimatorTest, ControllersBuiltByCodeCheckTheirBehavioursAndCanBeChanged) {
    auto* controller = runtime.Objects().Create<AnimatorController>();
    AnimatorState state;
    state.Name = "A";
    state.Behaviours.push_back(AnimatorStateBehaviour::Of("AnimTest.RecordingBehaviour", {{"label", "first"}}));
    // The unknown class is reported right here, before the state belongs to a controller. The
    // entry is still added to the list, but the animator made below gets no behaviour from it.
    state.Behaviours.push_back(AnimatorStateBehaviour::Of("Nope"));
    ExpectErrors(1, "unknown class 'Nope'");
    controller->States.push_back(state);
    Animator* animator = MakeAnimator(controller);
    ASSERT_EQ(animator->GetBehaviours<RecordingBehaviour>().size(), 1u);
    EXPECT_EQ(animator->GetBehaviours<RecordingBehaviour>()[0]->label, "first");

    // The edit goes to the controller's own element, because push_back copied the local state.
    controller->States[0].Name = "Renamed";
    EXPECT_FALSE(animator->HasState(0, Animator::StringToHash("Renamed"))) << "a graph in use stays as it was";
    // Needed after editing States in place: the next animator then gets a graph with the new name,
    // while the first one keeps its old graph.
    controller->Changed();
    Animator* later = MakeAnimator(controller, "Later");
    EXPECT_TRUE(later->HasState(0, Animator::StringToHash("Renamed")));
    // A state can be looked up by the hash of its short name or by that of its full path.
    EXPECT_TRUE(later->HasState(0, AnimatorController::FullPathHash("Renamed")));
}

}  // namespace
}  // namespace engine::animtest
