// Frame-stepped routines: where each wait resumes, stopping, failures and order.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Routine.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

using Lines = std::vector<std::string>;

class RoutineTest : public CoreTest {
protected:
    RoutineTest() {
        host = MakeProbe("host");
        // Gets the host's first-frame hooks out of the way, so after the clear a plain frame
        // journals only its regular hooks. It also uses up frame 1, which matters to tests that
        // look at FrameCount.
        Frame(0);
        journal().lines.clear();
    }
    // Starts on the shared host; tests that need another host, or none, call the runner directly.
    RoutineHandle Start(Routine routine) { return runtime.Routines().Start(host, std::move(routine)); }
    bool Running(RoutineHandle handle) { return runtime.Routines().IsRunning(handle); }

    Probe* host = nullptr;
};

// Writes "<name>.<step>" before each wait, so the journal shows where every step ran.
Routine Steps(std::string name, RoutineWait wait, int count) {
    // With count waits the journal gets count numbered lines and then ".end" one step later: a
    // count of 2 gives 0, 1, end. A count of 0 never suspends. The name and the wait are taken by
    // value because the coroutine outlives the caller's temporaries.
    for (int i = 0; i < count; ++i) {
        TheJournal().Add(name + "." + std::to_string(i));
        // The awaited type has to be known at compile time, so each alternative has its own line.
        // At most one of them matches, which makes one suspension per pass.
        if (auto* w = std::get_if<NextFrame>(&wait)) co_await *w;
        if (auto* w = std::get_if<WaitForSeconds>(&wait)) co_await *w;
        if (auto* w = std::get_if<WaitForSecondsRealtime>(&wait)) co_await *w;
        if (auto* w = std::get_if<WaitForEndOfFrame>(&wait)) co_await *w;
        if (auto* w = std::get_if<WaitForFixedUpdate>(&wait)) co_await *w;
        if (auto* w = std::get_if<WaitUntil>(&wait)) co_await *w;
    }
    TheJournal().Add(name + ".end");
}

TEST_F(RoutineTest, TheFirstStepRunsInsideStart) {
    const RoutineHandle handle = Start(Steps("r", NextFrame{}, 1));
    // No frame has run yet, so this line can only have come from inside Start.
    EXPECT_EQ(journal().lines, (Lines{"r.0"}));
    EXPECT_TRUE(Running(handle));

    const RoutineHandle finished = Start(Steps("done", NextFrame{}, 0));
    EXPECT_EQ(journal().lines, (Lines{"r.0", "done.end"}));
    EXPECT_FALSE(finished) << "a routine that ends in its first step leaves no handle";
    // Stopping an empty handle must do nothing, so callers may stop whatever Start returned.
    runtime.Routines().Stop(finished);
}

TEST_F(RoutineTest, NextFrameResumesInTheNextFramesRoutinePhase) {
    journal().react = [&](Probe&, std::string_view hook) {
        // Frame 1 belongs to the constructor, so count 2 is the first Frame below. The check for
        // "r.0" keeps a second Update in that frame from starting the routine again.
        if (hook == "Update" && runtime.GetTime().FrameCount() == 2 && journal().IndexOf("r.0") < 0)
            Start(Steps("r", NextFrame{}, 2));
    };
    Frame(0);
    // The routine starts in Update, before this frame's routine phase, yet "r.1" is missing: a
    // NextFrame wait must not be met by the phase of the frame in which it began.
    EXPECT_EQ(journal().lines, (Lines{"host.Update", "r.0", "host.LateUpdate"}));
    journal().lines.clear();
    Frame(0);
    EXPECT_EQ(journal().lines, (Lines{"host.Update", "r.1", "host.LateUpdate"}));
    journal().lines.clear();
    Frame(0);
    EXPECT_EQ(journal().lines, (Lines{"host.Update", "r.end", "host.LateUpdate"}));
}

TEST_F(RoutineTest, SecondsWaitsResumeAtTheFirstRoutinePhaseThatReachesTheirEnd) {
    struct Case {
        const char* name;
        RoutineWait wait;
        float timeScale;
        int framesUntilResume;  // frames of 0.125 s real time; -1 = not within 12
    };
    // The steps are exact in binary, so no case depends on rounding. Half speed adds 0.0625 s a
    // frame and needs 4 frames for 0.25 s. The real wait of 0.5 s at double speed also takes 4,
    // where scaled time would take 2. A wait of zero still lasts until the next phase.
    const std::vector<Case> cases{
        {"scaled", WaitForSeconds{0.25f}, 1, 2},
        {"scaled, half speed", WaitForSeconds{0.25f}, 0.5f, 4},
        {"scaled, frozen", WaitForSeconds{0.25f}, 0, -1},
        {"scaled, zero", WaitForSeconds{0}, 1, 1},
        {"real", WaitForSecondsRealtime{0.25f}, 1, 2},
        {"real at scale zero", WaitForSecondsRealtime{0.25f}, 0, 2},
        {"real at double speed", WaitForSecondsRealtime{0.5f}, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal().lines.clear();
        runtime.GetTime().SetTimeScale(c.timeScale);
        const RoutineHandle handle = Start(Steps("w", c.wait, 1));
        int frames = 0;
        // The cap ends the loop for the frozen case, which would otherwise never finish.
        while (journal().IndexOf("w.end") < 0 && frames < 12) {
            Frame(0.125);
            ++frames;
        }
        EXPECT_EQ(journal().IndexOf("w.end") < 0 ? -1 : frames, c.framesUntilResume);
        // The frozen routine is still waiting here. Left alone, it would go on once the scale is
        // restored and write its "w.end" into the next case.
        runtime.Routines().Stop(handle);
        runtime.GetTime().SetTimeScale(1);
    }
}

TEST_F(RoutineTest, ScaledWaitsAddUpFrameDeltasWithoutLosingAFrameToRounding) {
    runtime.GetTime().SetTimeScale(1);
    Start(Steps("w", WaitForSeconds{0.1f}, 1));
    // Four frames make 0.08 s, still short of the 0.1 s.
    Frames(4, 0.02);
    EXPECT_LT(journal().IndexOf("w.end"), 0);
    // Neither 0.02 nor 0.1 is exact in binary, and 0.1f widened to double lies slightly above 0.1.
    // A strict comparison could therefore push the end into a sixth frame.
    Frame(0.02);
    EXPECT_GE(journal().IndexOf("w.end"), 0) << "five frames of 0.02 s make the 0.1 s wait";
}

TEST_F(RoutineTest, EndOfFrameAndFixedUpdateWaitsResumeAtTheirOwnPlaces) {
    // A second probe makes the places visible: each wait has to resume after the hooks of both
    // probes, not between them.
    Probe* late = MakeProbe("late");
    Frame(0);
    journal().lines.clear();
    runtime.Routines().Start(late, Steps("eof", WaitForEndOfFrame{}, 1));
    runtime.Routines().Start(late, Steps("fixed", WaitForFixedUpdate{}, 1));
    Frame(0);
    EXPECT_EQ(journal().lines, (Lines{"eof.0", "fixed.0", "host.Update", "late.Update", "host.LateUpdate",
                                      "late.LateUpdate", "eof.end"}))
        << "no physics step in a zero-length frame";
    journal().lines.clear();
    Frame(0.02);
    // A frame of 0.02 s brings one physics step. The fixed wait ends behind both FixedUpdates and
    // before the first Update, not in the routine phase.
    EXPECT_EQ(journal().lines, (Lines{"host.FixedUpdate", "late.FixedUpdate", "fixed.end", "host.Update",
                                      "late.Update", "host.LateUpdate", "late.LateUpdate"}));
}

TEST_F(RoutineTest, WaitUntilIsPolledOncePerRoutinePhase) {
    int polls = 0;
    bool ready = false;
    Start(Steps("u", WaitUntil{[&] {
                    ++polls;
                    return ready;
                }},
                1));
    Frames(3, 0);
    // Three polls for three frames: the condition is not tried when the wait begins, nor more than
    // once in a phase.
    EXPECT_EQ(polls, 3);
    ready = true;
    Frame(0);
    EXPECT_EQ(polls, 4);
    EXPECT_GE(journal().IndexOf("u.end"), 0);
    Frames(2, 0);
    // Once the condition has held, it is dropped and not called again.
    EXPECT_EQ(polls, 4);
}

Routine AwaitCondition(std::function<bool()> condition) {
    co_await WaitUntil{std::move(condition)};
    TheJournal().Add("condition.end");
}

// A condition handed straight to the wait inside the co_await, holding an owning capture.
// g++ 12 runs an extra destructor on an aggregate temporary of a co_await expression, so this
// form frees the capture twice until WaitUntil has a constructor (no longer an aggregate).
TEST_F(RoutineTest, AConditionBuiltInsideTheAwaitIsOwnedOnce) {
    auto flag = std::make_shared<bool>(false);
    Start(AwaitCondition([flag] { return *flag; }));
    // The first frame polls a false flag, so the routine is really suspended with the condition
    // stored when the flag changes.
    Frame(0);
    *flag = true;
    Frame(0);
    EXPECT_GE(journal().IndexOf("condition.end"), 0);
    // With the routine over, the test's own pointer must be the last one. A leaked copy would
    // raise the count and a double release would lower it.
    EXPECT_EQ(flag.use_count(), 1);
}

TEST_F(RoutineTest, AThrowingConditionEndsTheWaitAndIsLogged) {
    Start(Steps("u", WaitUntil{[]() -> bool { throw std::runtime_error("bad condition"); }}, 1));
    Frame(0);
    ExpectLog(LogLevel::Exception, 1);
    // The throw ends the wait, not the routine: it goes on as if the condition had held. One
    // logged exception also shows that the condition was not polled again.
    EXPECT_GE(journal().IndexOf("u.end"), 0);
}

Routine AwaitRoutine(std::string name, RoutineHandle other) {
    co_await other;
    TheJournal().Add(name + ".resumed");
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItEndsOrIsStopped) {
    const RoutineHandle slow = Start(Steps("slow", NextFrame{}, 2));
    // A hundred waits are far more than the test has frames, so this routine can only end by being
    // stopped.
    const RoutineHandle stopped = Start(Steps("stopped", NextFrame{}, 100));
    Start(AwaitRoutine("onSlow", slow));
    Start(AwaitRoutine("onStopped", stopped));
    // An empty handle counts as a routine that has already ended, so its waiter is not left
    // hanging.
    Start(AwaitRoutine("onEmpty", RoutineHandle{}));
    Frame(0);
    EXPECT_GE(journal().IndexOf("onEmpty.resumed"), 0);
    EXPECT_LT(journal().IndexOf("onSlow.resumed"), 0);
    runtime.Routines().Stop(stopped);
    Frame(0);
    EXPECT_GE(journal().IndexOf("onStopped.resumed"), 0);
    // "slow" ends in this frame's pass, before its waiter is looked at.
    EXPECT_LT(journal().IndexOf("slow.end"), journal().IndexOf("onSlow.resumed"));
    EXPECT_GE(journal().IndexOf("onSlow.resumed"), 0);
}

TEST_F(RoutineTest, StopFromOutsideEndsTheRoutineForGood) {
    const RoutineHandle handle = Start(Steps("r", NextFrame{}, 5));
    Frame(0);
    runtime.Routines().Stop(handle);
    EXPECT_FALSE(Running(handle));
    Frames(3, 0);
    // "r.0" comes from Start and "r.1" from the one frame before the stop; three more frames add
    // nothing.
    EXPECT_EQ(journal().With("r."), (Lines{"r.0", "r.1"}));
    // The handle is stale by now, and stopping it again must be as harmless as stopping an empty
    // one.
    runtime.Routines().Stop(handle);
    runtime.Routines().Stop(RoutineHandle{});
    EXPECT_EQ(runtime.Routines().RunningCount(), 0u);
}

// Takes the address of the handle because its value exists only after Start has returned.
Routine StopsItself(RoutineHandle* self) {
    TheJournal().Add("self.0");
    // The first step runs inside Start, before the caller's handle is assigned, so the routine has
    // to wait once before it reads *self.
    co_await NextFrame{};
    for (;;) {
        TheJournal().Add("self.1");
        Runtime::Current().Routines().Stop(*self);
        // This line still runs: a stop from inside cannot tear down the code that is executing, so
        // it takes effect at the next co_await.
        TheJournal().Add("self.after-stop");
        co_await NextFrame{};
        TheJournal().Add("self.never");
    }
}

TEST_F(RoutineTest, StopFromInsideTheRoutineEndsItAtItsNextWait) {
    RoutineHandle self;
    self = Start(StopsItself(&self));
    Start(Steps("n", NextFrame{}, 3));
    Frames(3, 0);
    EXPECT_EQ(journal().With("self."), (Lines{"self.0", "self.1", "self.after-stop"}));
    EXPECT_FALSE(Running(self));
    // The neighbour takes all its steps, so ending one routine during the pass does not disturb
    // the walk over the others.
    EXPECT_EQ(journal().With("n."), (Lines{"n.0", "n.1", "n.2", "n.end"}));
}

Routine Throws(int afterFrames) {
    for (int i = 0; i < afterFrames; ++i) co_await NextFrame{};
    throw std::runtime_error("routine broke");
}

TEST_F(RoutineTest, AThrowIsLoggedAndEndsOnlyThatRoutine) {
    const RoutineHandle early = Start(Throws(0));
    // A throw in the first step happens inside Start. It must not reach the caller, who gets an
    // empty handle instead.
    EXPECT_FALSE(early);
    ExpectLog(LogLevel::Exception, 1, "routine broke");

    const RoutineHandle later = Start(Throws(1));
    const RoutineHandle other = Start(Steps("other", NextFrame{}, 3));
    // This time the throw comes during the routine pass, and the routine queued behind it has to
    // be resumed all the same.
    Frame(0);
    ExpectLog(LogLevel::Exception, 1, "routine broke");
    EXPECT_FALSE(Running(later));
    EXPECT_TRUE(Running(other));
    Frames(3, 0);
    EXPECT_GE(journal().IndexOf("other.end"), 0);
}

TEST_F(RoutineTest, RoutinesResumeInStartOrder) {
    for (const char* name : {"a", "b", "c"}) Start(Steps(name, NextFrame{}, 3));
    // "d" starts later with a wait that is ready at once; it still queues behind the others.
    Start(Steps("d", WaitUntil{[] { return true; }}, 3));
    // Drops the lines written inside Start, so only the order of resumption is compared.
    journal().lines.clear();
    Frames(2, 0);
    EXPECT_EQ(journal().lines, (Lines{"host.Update", "a.1", "b.1", "c.1", "d.1", "host.LateUpdate",
                                      "host.Update", "a.2", "b.2", "c.2", "d.2", "host.LateUpdate"}));
}

TEST_F(RoutineTest, ARoutineStartedByAnotherRunsItsFirstStepInline) {
    struct Local {
        // A static function without captures: the host travels as a parameter, which is copied
        // into the coroutine and stays valid across the wait.
        static Routine Outer(Probe* host) {
            TheJournal().Add("outer.0");
            co_await NextFrame{};
            TheJournal().Add("outer.1");
            Runtime::Current().Routines().Start(host, Steps("inner", NextFrame{}, 1));
            TheJournal().Add("outer.2");
        }
    };
    Start(Local::Outer(host));
    Frame(0);
    // "inner.0" lies between two lines of outer, so Start ran it on the spot. "inner.end" is
    // missing: a routine added during the pass is not resumed in that same pass.
    EXPECT_EQ(journal().lines, (Lines{"outer.0", "host.Update", "outer.1", "inner.0", "outer.2", "host.LateUpdate"}));
    Frame(0);
    EXPECT_GE(journal().IndexOf("inner.end"), 0);
}

TEST_F(RoutineTest, HostRules) {
    // An inactive or destroyed host cannot start routines.
    GameObject* sleeping = GameObject::Create("sleeping");
    Probe* sleeper = sleeping->AddComponent<Probe>();
    sleeping->SetActive(false);
    // The refused routine must not run its first step either, which the check for "never.0"
    // confirms.
    EXPECT_FALSE(runtime.Routines().Start(sleeper, Steps("never", NextFrame{}, 1)));
    EXPECT_FALSE(runtime.Routines().Start(nullptr, Steps("never", NextFrame{}, 1)));
    ExpectLog(LogLevel::Error, 2, "Can't start a routine");
    EXPECT_LT(journal().IndexOf("never.0"), 0);

    // Destroying the host stops its routines at the flush point.
    Probe* mortal = MakeProbe("mortal");
    const RoutineHandle handle = runtime.Routines().Start(mortal, Steps("m", NextFrame{}, 10));
    Object::Destroy(mortal);
    // Destroy only queues the host, so its routine is still alive and takes one more step, "m.1",
    // in this frame before the flush ends it.
    EXPECT_TRUE(Running(handle));
    Frame(0);
    EXPECT_FALSE(Running(handle));
    Frames(2, 0);
    EXPECT_EQ(journal().With("m."), (Lines{"m.0", "m.1"}));
}

}  // namespace
}  // namespace engine::coretest
