// The frame loop's fixed order of phases, the physics accumulator and the clocks.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

using Lines = std::vector<std::string>;

// Loops forever, adding one journal line after each wait. One of the three tests holds for each
// kind used here; a kind without a line below would loop without suspending. name is taken by
// value because the coroutine outlives the caller's temporary string.
Routine Every(std::string name, RoutineWait wait) {
    for (;;) {
        if (std::holds_alternative<NextFrame>(wait)) co_await NextFrame{};
        if (std::holds_alternative<WaitForFixedUpdate>(wait)) co_await WaitForFixedUpdate{};
        if (std::holds_alternative<WaitForEndOfFrame>(wait)) co_await WaitForEndOfFrame{};
        TheJournal().Add(name);
    }
}

Task<> PostedEveryFrame() {
    for (;;) {
        co_await YieldFrame();
        TheJournal().Add("task");
    }
}

class FrameLoopTest : public CoreTest {
protected:
    // "p" with a routine at each routine place, a task resumed through the queue, and "doomed",
    // whose destruction the next frame carries out; a first frame has run.
    void WatchEveryPhase() {
        Probe* probe = MakeProbe("p");
        runtime.Routines().Start(probe, Every("routine.NextFrame", NextFrame{}));
        runtime.Routines().Start(probe, Every("routine.FixedUpdate", WaitForFixedUpdate{}));
        runtime.Routines().Start(probe, Every("routine.EndOfFrame", WaitForEndOfFrame{}));
        task = PostedEveryFrame();
        Probe* doomed = MakeProbe("doomed");
        // This frame takes the Start hooks, so the next frame's journal holds only the repeating
        // ones. With no time on the clock it runs no physics step.
        Frame(0);
        // Destroy is deferred: doomed still gets its physics, update and late hooks in the next
        // frame, and OnDisable and OnDestroy only at the flush.
        Object::Destroy(doomed->GetGameObject());
    }
    Task<> task;
};

TEST_F(FrameLoopTest, PhasesRunInTheirFixedOrder) {
    WatchEveryPhase();
    journal().lines.clear();

    // 0.04 s is two fixed steps of 0.02, so the physics block, with its routine, runs twice before
    // the single update.
    Frame(0.04);
    EXPECT_EQ(journal().lines, (Lines{"p.FixedUpdate", "doomed.FixedUpdate", "routine.FixedUpdate",   // step 1
                                      "p.FixedUpdate", "doomed.FixedUpdate", "routine.FixedUpdate",   // step 2
                                      "p.Update", "doomed.Update", "routine.NextFrame", "task",       // update, routines
                                      "p.LateUpdate", "doomed.LateUpdate",                            // late
                                      "doomed.OnDisable", "doomed.OnDestroy",                         // flush
                                      "routine.EndOfFrame"}));
}

// Every place of the frame with its slots and hooks. Slots are filled last to first and hooks
// added before slots, so only the fixed order can produce this list.
TEST_F(FrameLoopTest, SlotsAndHooksRunAtTheirFixedPlacesWhateverOrderTheyCameIn) {
    // The string is copied into the returned function, which runs long after mark has returned.
    const auto mark = [](std::string line) { return [line] { TheJournal().Add(line); }; };
    runtime.AddFrameHook(FrameHook::Rebuild, mark("hook.Rebuild"));
    runtime.AddFrameHook(FrameHook::AfterUpdate, mark("hook.AfterUpdate"));
    runtime.AddFrameHook(FrameHook::BeforeUpdate, mark("hook.BeforeUpdate"));
    runtime.AddFrameHook(FrameHook::PhysicsStep, mark("hook.PhysicsStep"));
    runtime.AddFrameHook(FrameHook::FrameStart, mark("hook.FrameStart"));
    const char* slotNames[FrameSlotCount] = {"slot.InputSampling", "slot.PhysicsSimulation", "slot.Animators", "slot.Tweens",
                                             "slot.DebugLines"};
    for (int slot = FrameSlotCount - 1; slot >= 0; --slot) runtime.SetFrameHook(static_cast<FrameSlot>(slot), mark(slotNames[slot]));
    WatchEveryPhase();
    // Made after the watched frame, so it is the one probe with a Start still to run. Clearing the
    // journal drops what its creation recorded.
    MakeProbe("late");
    journal().lines.clear();

    Frame(0.02);
    EXPECT_EQ(journal().lines, (Lines{"slot.InputSampling", "hook.FrameStart",                                   // frame start
                                      "late.Start",                                                              // first frame
                                      "p.FixedUpdate", "doomed.FixedUpdate", "late.FixedUpdate",                 // physics step
                                      "slot.PhysicsSimulation", "hook.PhysicsStep", "routine.FixedUpdate",       //
                                      "hook.BeforeUpdate", "p.Update", "doomed.Update", "late.Update",           // update
                                      "slot.Animators", "slot.Tweens", "hook.AfterUpdate",                       //
                                      "routine.NextFrame", "task",                                               // routines
                                      "p.LateUpdate", "doomed.LateUpdate", "late.LateUpdate",                    // late
                                      "doomed.OnDisable", "doomed.OnDestroy",                                    // flush
                                      "slot.DebugLines", "hook.Rebuild",                                         // rebuild
                                      "routine.EndOfFrame"}));                                                   // end

    // Replacing a filled slot could free the hook that runs it.
    runtime.SetFrameHook(FrameSlot::Tweens, mark("again"));
    ExpectLog(LogLevel::Error, 1, "already has its hook");
    journal().lines.clear();
    Frame(0);
    EXPECT_EQ(journal().CountOf("slot.Tweens"), 1);
    EXPECT_EQ(journal().CountOf("again"), 0);
}

// A probe made between frames gets Start and a physics step in the same frame, Start first, so
// FixedUpdate can rely on what Start set up.
TEST_F(FrameLoopTest, FirstFrameHooksComeBeforePhysicsSteps) {
    Frame(0);
    MakeProbe("late");
    journal().lines.clear();
    Frame(0.02);
    EXPECT_EQ(journal().lines, (Lines{"late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

// Each case builds its own clock and runtime, since a remainder left in a shared accumulator would
// shift the next case's counts.
TEST(FrameLoopAccumulatorTest, PhysicsStepsFollowTheAccumulator) {
    struct Case {
        const char* name;
        std::vector<double> deltas;
        std::vector<int> steps;
        float timeScale = 1;
    };
    // At 60 Hz a frame brings about 0.0167 s. The first is short of a 0.02 step; the second makes
    // 0.0333, runs one and leaves 0.0133. By the sixth the total is 0.1 s, which is five steps.
    const double hz60 = 1.0 / 60;
    // In the capped case 1.0 s counts as 1/3 s: 16 steps use 0.32 and leave 0.0133. The next frame
    // then has 0.3467 to spend and runs 17. The time scale acts before the accumulator, so 0.02 at
    // double speed is two steps.
    const std::vector<Case> cases{
        {"one step per fixed step", {0.02, 0.02, 0.02}, {1, 1, 1}},
        {"half steps add up", {0.01, 0.01, 0.01, 0.01}, {0, 1, 0, 1}},
        {"long frame runs several", {0.05, 0.03, 0.02}, {2, 2, 1}},
        {"remainders carry", {0.03, 0.03, 0.03, 0.03}, {1, 2, 1, 2}},
        {"60 Hz frames", {hz60, hz60, hz60, hz60, hz60, hz60}, {0, 1, 1, 1, 1, 1}},
        {"double speed", {0.02, 0.02}, {2, 2}, 2.0f},
        {"half speed", {0.02, 0.02, 0.02}, {0, 1, 0}, 0.5f},
        {"scale zero", {0.02, 0.5, 0.02}, {0, 0, 0}, 0.0f},
        {"capped by the maximum delta", {1.0, 1.0}, {16, 17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clock = std::make_shared<ManualClock>();
        Runtime runtime(WithClock(clock));
        runtime.GetTime().SetTimeScale(c.timeScale);
        GameObject::Create("p")->AddComponent<Probe>();
        // Takes the first-frame hooks before the clock has moved, so the accumulator is still
        // empty when the counting starts.
        runtime.RunFrame();
        Journal& journal = runtime.Service<Journal>();
        std::vector<int> steps;
        for (double dt : c.deltas) {
            journal.lines.clear();
            clock->Advance(dt);
            runtime.RunFrame();
            steps.push_back(journal.CountOf("p.FixedUpdate"));
        }
        EXPECT_EQ(steps, c.steps);
    }
}

TEST_F(FrameLoopTest, DeltaTimeReadsTheFixedStepInsidePhysicsSteps) {
    MakeProbe("p");
    std::vector<float> fixedDeltas;
    std::vector<float> updateDeltas;
    journal().react = [&](Probe&, std::string_view hook) {
        if (hook == "FixedUpdate") fixedDeltas.push_back(runtime.GetTime().DeltaTime());
        if (hook == "Update") updateDeltas.push_back(runtime.GetTime().DeltaTime());
    };
    Frame(0);
    // Two steps of 0.025 fill the 0.05 frame. Each reads the fixed step, while Update reads the
    // whole frame; back() passes over the reading from the earlier empty frame.
    runtime.GetTime().SetFixedDeltaTime(0.025f);
    Frame(0.05);
    EXPECT_EQ(fixedDeltas, (std::vector<float>{0.025f, 0.025f}));
    EXPECT_FLOAT_EQ(updateDeltas.back(), 0.05f);
    EXPECT_FALSE(runtime.GetTime().InFixedStep());
}

TEST_F(FrameLoopTest, TimeScaleZeroFreezesScaledTimeButNotRealTime) {
    Frame(0);
    Frame(0.5);
    Time& time = runtime.GetTime();
    const double scaledBefore = time.GetTime();
    EXPECT_NEAR(scaledBefore, 1.0 / 3.0, 1e-6) << "0.5 s is capped by the maximum delta";
    time.SetTimeScale(0);
    // Five frames of 0.1 add 0.5 to the 0.5 already counted, hence 1.0 of unscaled time; that
    // clock is not capped.
    Frames(5, 0.1);
    EXPECT_DOUBLE_EQ(time.GetTime(), scaledBefore);
    EXPECT_FLOAT_EQ(time.DeltaTime(), 0);
    EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(time.UnscaledTime(), 1.0, 1e-9);
    time.SetTimeScale(1);
    // Scaled time goes on from where it stopped and does not catch up on the frozen 0.5 s.
    Frame(0.1);
    EXPECT_NEAR(time.GetTime(), scaledBefore + 0.1, 1e-9);
}

TEST_F(FrameLoopTest, MaximumDeltaCapsTheScaledAdvanceOnly) {
    Time& time = runtime.GetTime();
    Frame(0);
    time.SetMaximumDeltaTime(0.1f);
    struct Case {
        float scale;
        double dt;
        double scaledAdvance;
    };
    // The cap applies to the product of delta and scale. 0.05 at scale 4 gives 0.2, cut to 0.1;
    // 0.5 at scale 0.1 gives 0.05, which is under the cap and kept whole. Capping the raw delta
    // first would give 0.01 there.
    for (const Case c : {Case{1, 0.05, 0.05}, Case{1, 0.5, 0.1}, Case{4, 0.05, 0.1}, Case{0.1f, 0.5, 0.05}}) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " dt " << c.dt);
        time.SetTimeScale(c.scale);
        const double before = time.GetTime();
        Frame(c.dt);
        EXPECT_NEAR(time.GetTime() - before, c.scaledAdvance, 1e-6);
        EXPECT_NEAR(time.DeltaTime(), c.scaledAdvance, 1e-6);
        EXPECT_NEAR(time.UnscaledDeltaTime(), c.dt, 1e-6);
    }
}

// A refused value leaves the earlier setting in place, here the defaults 1, 0.02 and 1/3. Zero is
// allowed for the scale but not for the fixed step, since steps of no length could never use up
// the accumulator.
TEST_F(FrameLoopTest, BadTimeSettingsAreRefusedWithOneLineEach) {
    Time& time = runtime.GetTime();
    time.SetTimeScale(-1);
    time.SetTimeScale(std::nanf(""));
    time.SetFixedDeltaTime(0);
    time.SetMaximumDeltaTime(-0.5f);
    ExpectLog(LogLevel::Error, 4);
    EXPECT_FLOAT_EQ(time.GetTimeScale(), 1);
    EXPECT_FLOAT_EQ(time.GetFixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(time.GetMaximumDeltaTime(), 1.0f / 3.0f);
}

TEST_F(FrameLoopTest, RealtimeSinceStartupReadsTheClockLive) {
    Frame(0);
    // The clock moves but no frame runs: RealtimeSinceStartup follows the clock at once, while
    // UnscaledTime and FrameCount keep what the last frame set.
    clock->Advance(0.3);
    EXPECT_NEAR(runtime.GetTime().RealtimeSinceStartup(), 0.3, 1e-9);
    EXPECT_NEAR(runtime.GetTime().UnscaledTime(), 0.0, 1e-9);
    EXPECT_EQ(runtime.GetTime().FrameCount(), 1);
}

}  // namespace
}  // namespace engine::coretest
