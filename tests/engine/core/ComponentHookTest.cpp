// Component hooks: when each one runs, how often, and in which order across components.
#include <gtest/gtest.h>

#include "engine/core/Routine.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

using ComponentHookTest = CoreTest;
using Lines = std::vector<std::string>;

// Suspends before it counts, so the total stays 0 until a later frame first resumes it and then
// grows by one per resume. It never ends by itself, and the counter must stay alive for as long as
// it can be resumed.
Routine CountFrames(int* count) {
    for (;;) {
        co_await NextFrame{};
        ++*count;
    }
}

TEST_F(ComponentHookTest, AddingToAnActiveObjectRunsAwakeAndOnEnableAtOnceAndStartInTheNextFrame) {
    Probe* probe = MakeProbe("p");
    // Checked before any frame has run: both hooks happen inside the call that adds the component,
    // while Start is left for the frame.
    EXPECT_EQ(journal().lines, (Lines{"p.Awake", "p.OnEnable"}));
    EXPECT_FALSE(probe->HasStarted());
    EXPECT_TRUE(probe->IsActiveAndEnabled());
    Frame();
    EXPECT_EQ(journal().lines, (Lines{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
    Frame();
    // The journal is not cleared between the two frames, so these are totals: Update has run in
    // both, Start only in the first.
    EXPECT_EQ(journal().CountOf("p.Start"), 1);
    EXPECT_EQ(journal().CountOf("p.Update"), 2);
}

TEST_F(ComponentHookTest, AnInactiveObjectDefersItsHooksUntilActivation) {
    GameObject* object = GameObject::Create("p");
    // Must come before AddComponent, because adding to an active object would run Awake at once.
    object->SetActive(false);
    Probe* probe = object->AddComponent<Probe>();
    Frames(2);
    EXPECT_TRUE(journal().lines.empty());
    EXPECT_FALSE(probe->IsActiveAndEnabled());

    object->SetActive(true);
    EXPECT_EQ(journal().lines, (Lines{"p.Awake", "p.OnEnable"}));
    Frame();
    EXPECT_EQ(journal().With("p.Start").size(), 1u);
    // Start and Update fall in the same frame, so their order has to be checked as well as their
    // presence.
    EXPECT_LT(journal().IndexOf("p.Start"), journal().IndexOf("p.Update"));
}

TEST_F(ComponentHookTest, AChildOfAnInactiveParentWaitsForTheParent) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child");
    // The child is put under the inactive parent before it gets its probe. The other way round,
    // Awake would run while the child was still active.
    child->GetTransform().SetParent(&parent->GetTransform());
    child->AddComponent<Probe>();
    // The child's own flag stays true; only the combined state down from the parent is false. That
    // is why activating the parent is enough to wake the child.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    Frame();
    EXPECT_TRUE(journal().lines.empty());
    parent->SetActive(true);
    EXPECT_TRUE(child->ActiveInHierarchy());
    EXPECT_EQ(journal().lines, (Lines{"child.Awake", "child.OnEnable"}));
}

TEST_F(ComponentHookTest, SetActiveFalseDisablesDownTheHierarchyInOrderAndStopsHostedRoutines) {
    GameObject* root = GameObject::Create("root");
    root->AddComponent<Probe>();
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Probe>();
    a->GetTransform().SetParent(&root->GetTransform());
    GameObject* a1 = GameObject::Create("a1");
    Probe* a1Probe = a1->AddComponent<Probe>();
    a1->GetTransform().SetParent(&a->GetTransform());
    GameObject* b = GameObject::Create("b");
    b->AddComponent<Probe>();
    b->GetTransform().SetParent(&root->GetTransform());
    int ticks = 0;
    // The host sits two levels below root, so the routine only stops if deactivation reaches the
    // whole subtree.
    const RoutineHandle routine = runtime.Routines().Start(a1Probe, CountFrames(&ticks));
    Frame();
    ASSERT_TRUE(runtime.Routines().IsRunning(routine));
    // Drops the hooks from setup, so the counts at the end of the test cover only what happens
    // after this point.
    journal().lines.clear();

    root->SetActive(false);
    // Parents come before children and a whole branch is finished before the next sibling: root,
    // then a with its child a1, then b.
    EXPECT_EQ(journal().lines, (Lines{"root.OnDisable", "a.OnDisable", "a1.OnDisable", "b.OnDisable"}));
    EXPECT_FALSE(runtime.Routines().IsRunning(routine));
    // Remembers the count at the stop, so any later change would prove that the routine was
    // resumed.
    const int ticksAtStop = ticks;
    journal().lines.clear();
    Frame();
    EXPECT_TRUE(journal().lines.empty()) << "no hooks while inactive";

    // Reactivation does not revive the routine, and Start does not run again.
    root->SetActive(true);
    Frames(2);
    EXPECT_EQ(ticks, ticksAtStop);
    // Reactivation brings one new OnEnable. Awake and Start ran before the journal was cleared, so
    // their counts must stay at 0.
    EXPECT_EQ(journal().CountOf("a1.OnEnable"), 1);
    EXPECT_EQ(journal().CountOf("a1.Start"), 0);
    EXPECT_EQ(journal().CountOf("a1.Awake"), 0);
}

TEST_F(ComponentHookTest, ReparentingUnderAnInactiveParentDisablesAndStopsRoutines) {
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    Probe* probe = MakeProbe("moved");
    // Lets the probe start first, so the journal after the clear holds only what reparenting
    // causes.
    Frame(0);
    int ticks = 0;
    const RoutineHandle routine = runtime.Routines().Start(probe, CountFrames(&ticks));
    journal().lines.clear();
    // Neither object's own active flag is changed here; the new parent alone makes the probe
    // inactive, and the hook runs inside the call.
    probe->GetTransform().SetParent(&hidden->GetTransform());
    EXPECT_EQ(journal().lines, (Lines{"moved.OnDisable"}));
    EXPECT_FALSE(runtime.Routines().IsRunning(routine));
    // Leaving the inactive parent makes the object active again, with OnEnable but no second
    // Awake, and it must belong to the active scene.
    probe->GetTransform().SetParent(nullptr);
    EXPECT_EQ(journal().lines, (Lines{"moved.OnDisable", "moved.OnEnable"}));
    EXPECT_EQ(probe->GetGameObject()->GetScene(), runtime.Scenes().GetActiveScene());
    // No frame runs between starting the routine and stopping it, so it never gets as far as its
    // first count.
    EXPECT_EQ(ticks, 0);
}

TEST_F(ComponentHookTest, DisablingAComponentStopsItsCallsButNotItsRoutines) {
    Probe* probe = MakeProbe("p");
    Frame();
    int ticks = 0;
    const RoutineHandle routine = runtime.Routines().Start(probe, CountFrames(&ticks));
    journal().lines.clear();

    // Disabling the component leaves its object active. That is the difference from
    // SetActive(false), which also stops the routines.
    probe->SetEnabled(false);
    EXPECT_EQ(journal().lines, (Lines{"p.OnDisable"}));
    EXPECT_FALSE(probe->IsActiveAndEnabled());
    Frames(3);
    EXPECT_EQ(journal().lines, (Lines{"p.OnDisable"}));
    EXPECT_TRUE(runtime.Routines().IsRunning(routine));
    // One tick for each of the three frames shows that the routine kept running while the probe
    // got no calls.
    EXPECT_EQ(ticks, 3);

    probe->SetEnabled(true);
    Frame();
    // There is no second Start, since the probe had already started before it was disabled.
    EXPECT_EQ(journal().lines, (Lines{"p.OnDisable", "p.OnEnable", "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
}

TEST_F(ComponentHookTest, AComponentDisabledBeforeItsFirstFrameStartsWhenEnabled) {
    Probe* probe = MakeProbe("p");
    // Awake and OnEnable have already run inside MakeProbe; only Start is still pending, and it
    // must wait while the component is disabled.
    probe->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(journal().CountOf("p.Start"), 0);
    probe->SetEnabled(true);
    probe->SetEnabled(false);
    probe->SetEnabled(true);
    Frames(2);
    EXPECT_EQ(journal().CountOf("p.Start"), 1);
    EXPECT_EQ(journal().CountOf("p.Awake"), 1);
    // One from MakeProbe and one from each of the two SetEnabled(true) calls. Switching back and
    // forth must not queue Start more than once.
    EXPECT_EQ(journal().CountOf("p.OnEnable"), 3);
}

TEST_F(ComponentHookTest, ComponentsRunInCreationOrderWithinEveryPhase) {
    for (const char* name : {"c1", "c2", "c3"}) MakeProbe(name);
    journal().lines.clear();
    Frame();
    // Each phase goes through all components before the next phase begins, so c3.Start comes
    // before c1.Update.
    EXPECT_EQ(journal().lines, (Lines{"c1.Start", "c2.Start", "c3.Start", "c1.Update", "c2.Update", "c3.Update",
                                      "c1.LateUpdate", "c2.LateUpdate", "c3.LateUpdate"}));
    journal().lines.clear();
    // This frame is long enough for one physics step, and FixedUpdate runs for every probe ahead
    // of the first Update.
    Frame(0.02);
    EXPECT_EQ(journal().lines, (Lines{"c1.FixedUpdate", "c2.FixedUpdate", "c3.FixedUpdate", "c1.Update", "c2.Update",
                                      "c3.Update", "c1.LateUpdate", "c2.LateUpdate", "c3.LateUpdate"}));
}

TEST_F(ComponentHookTest, StartsFollowCreationOrderNotActivationOrder) {
    GameObject* first = GameObject::Create("first");
    first->SetActive(false);
    first->AddComponent<Probe>();
    MakeProbe("second");
    // By now second has already been woken. Its Awake came first, yet Start and Update must still
    // follow the order in which the objects were created.
    first->SetActive(true);
    journal().lines.clear();
    Frame();
    EXPECT_EQ(journal().With("first.Start").size(), 1u);
    EXPECT_LT(journal().IndexOf("first.Start"), journal().IndexOf("second.Start"));
    EXPECT_LT(journal().IndexOf("first.Update"), journal().IndexOf("second.Update"));
}

TEST_F(ComponentHookTest, ExecutionOrderMovesAComponentAheadInEveryPhase) {
    MakeProbe("plain1");
    // Created between the two plain probes, so it can only come first because of its execution
    // order, not its place in creation.
    GameObject::Create("early")->AddComponent<EarlyProbe>();
    MakeProbe("plain2");
    journal().lines.clear();
    Frame();
    Frame(0.02);
    for (const char* hook : {"Start", "FixedUpdate", "Update", "LateUpdate"}) {
        SCOPED_TRACE(hook);
        const auto lines = journal().With("");
        std::vector<std::string> order;
        // Keeps the lines for this hook and drops repeats, since two frames log some hooks twice.
        // The dot in the suffix matters: without it, "Update" would also match lines ending in
        // FixedUpdate and LateUpdate.
        for (const auto& line : lines)
            if (line.ends_with(std::string(".") + hook) && std::find(order.begin(), order.end(), line) == order.end())
                order.push_back(line);
        const std::string h(hook);
        EXPECT_EQ(order, (Lines{"early." + h, "plain1." + h, "plain2." + h}));
    }
}

TEST_F(ComponentHookTest, AComponentCreatedDuringUpdateStartsAndUpdatesFromTheNextFrame) {
    // Zero-length frames keep physics steps out of the journal.
    MakeProbe("spawner");
    MakeProbe("tail");
    // Gets the first Start of spawner and tail out of the way, so that any Start logged later
    // belongs to a newly created probe.
    Frame(0);
    journal().lines.clear();
    bool spawned = false;
    journal().react = [&](Probe& probe, std::string_view hook) {
        // The flag limits the spawning to one Update; without it the second frame would create
        // more objects.
        if (probe.GetName() == "spawner" && hook == "Update" && !spawned) {
            spawned = true;
            MakeProbe("spawned");
            GameObject::Create("early")->AddComponent<EarlyProbe>();
        }
    };
    Frame(0);
    // Awake and OnEnable of the new probes run inside spawner's Update, hence before tail.Update.
    // The new probes get no Start, Update or LateUpdate in this frame, even though early would
    // sort ahead of tail.
    EXPECT_EQ(journal().lines, (Lines{"spawner.Update", "spawned.Awake", "spawned.OnEnable", "early.Awake",
                                      "early.OnEnable", "tail.Update", "spawner.LateUpdate", "tail.LateUpdate"}));
    journal().lines.clear();
    Frame(0);
    // From the next frame on, both take their normal places: early goes first by execution order,
    // and spawned comes last as the newest plain probe.
    EXPECT_EQ(journal().lines,
              (Lines{"early.Start", "spawned.Start", "early.Update", "spawner.Update", "tail.Update", "spawned.Update",
                     "early.LateUpdate", "spawner.LateUpdate", "tail.LateUpdate", "spawned.LateUpdate"}));
}

TEST_F(ComponentHookTest, AwakeThatDeactivatesItsObjectGetsNoOnEnable) {
    // Deactivates the object from inside Awake, before OnEnable has had its turn. OnDisable must
    // not appear either, as the component was never enabled.
    journal().react = [](Probe& probe, std::string_view hook) {
        if (hook == "Awake") probe.GetGameObject()->SetActive(false);
    };
    Probe* probe = MakeProbe("shy");
    EXPECT_EQ(journal().lines, (Lines{"shy.Awake"}));
    journal().react = nullptr;
    Frame(0);
    // The later activation picks up where the first one stopped: OnEnable and Start follow, but
    // Awake is not repeated.
    probe->GetGameObject()->SetActive(true);
    Frame(0);
    EXPECT_EQ(journal().lines, (Lines{"shy.Awake", "shy.OnEnable", "shy.Start", "shy.Update", "shy.LateUpdate"}));
}

TEST_F(ComponentHookTest, ApplicationNotificationsReachEveryEnabledComponentStartedOrNot) {
    Probe* started = MakeProbe("started");
    Frame();
    // Made in the frame of the notifications: their first frame has not run.
    MakeProbe("fresh");
    // Disabled by its own flag, while the probe on hidden below is cut off by its inactive object.
    // Neither may receive a notification.
    MakeProbe("off")->SetEnabled(false);
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Probe>();
    journal().lines.clear();
    runtime.NotifyPause(true);
    runtime.NotifyFocus(false);
    runtime.NotifyQuit();
    // Each notification reaches all enabled probes in creation order before the next one is sent.
    // Fresh is included although it has not started.
    EXPECT_EQ(journal().lines, (Lines{"started.Pause", "fresh.Pause", "started.Blur", "fresh.Blur", "started.Quit", "fresh.Quit"}));
    journal().lines.clear();
    started->SetEnabled(false);
    runtime.NotifyPause(false);
    // NotifyPause(false) is logged as Resume. It goes only to fresh, as started was disabled just
    // before.
    EXPECT_EQ(journal().lines, (Lines{"started.OnDisable", "fresh.Resume"}));
}

TEST_F(ComponentHookTest, AddComponentRefusesNonComponentsAndASecondTransform) {
    GameObject* object = GameObject::Create("o");
    EXPECT_EQ(object->AddComponent(GameObject::StaticClass()), nullptr);
    EXPECT_EQ(object->AddComponent(Object::StaticClass()), nullptr);
    EXPECT_EQ(object->AddComponent<Transform>(), nullptr);
    // All three refusals return null and log an error that names the target object, here "o".
    ExpectLog(LogLevel::Error, 3, " to o");
    // The one component left is the transform the object already had, so the refused calls added
    // nothing.
    EXPECT_EQ(object->Components().size(), 1u);
}

TEST_F(ComponentHookTest, TemplatesRunNoHooksUntilBroughtToLife) {
    GameObject* root = GameObject::CreateTemplate("tpl");
    root->AddComponent<Probe>();
    GameObject* child = GameObject::CreateTemplate("tplChild");
    child->AddComponent<Probe>();
    child->GetTransform().SetParent(&root->GetTransform());
    Frames(2);
    EXPECT_TRUE(journal().lines.empty());
    EXPECT_EQ(root->GetScene(), nullptr);

    // Wakes the template's children along with it. Each object finishes both Awake and OnEnable
    // before its child begins, and the whole tree joins the given scene.
    root->BringToLife(runtime.Scenes().GetActiveScene(), nullptr);
    EXPECT_EQ(journal().lines, (Lines{"tpl.Awake", "tpl.OnEnable", "tplChild.Awake", "tplChild.OnEnable"}));
    EXPECT_EQ(root->GetScene(), runtime.Scenes().GetActiveScene());
    EXPECT_EQ(child->GetScene(), runtime.Scenes().GetActiveScene());
    Frame();
    EXPECT_LT(journal().IndexOf("tpl.Start"), journal().IndexOf("tplChild.Start"));
}

}  // namespace
}  // namespace engine::coretest
