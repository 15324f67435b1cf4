/*
 * Checks how the time scale is changed, at once or over real seconds, and what follows from it. An
 * immediate change to 1 or 0 raises an event while the old scale still holds, then completes a
 * running transition, then sets the value. A transition starts in the next frame, raises neither
 * event and calls back when it ends. A new valid request first completes the running one. The
 * physics step and the maximum delta follow the scale, computed from the values in force when the
 * manager was made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "framework/states/GameContainer.h"
#include "framework/timescale/TimeManager.h"
#include "tests/framework/timescale/TimeScaleFixture.h"

namespace {

class TimeManagerTest : public TimeScaleFixture {
protected:
    // The first call in a test makes the manager, which then takes its reference steps. A test
    // that changes the engine's steps must do so before it.
    TimeManager& Manager() { return TimeManager::Instance(); }
    float Scale() { return Manager().CurrentValue(); }
};

TEST_F(TimeManagerTest, ImmediateSetsToOneOrZeroAnnounceThemselvesWhileTheOldScaleHolds) {
    struct Case {
        const char* name;
        float value;
        int defaults;
        int zeros;
    };
    // The tolerance decides only whether the event is raised. The scale itself keeps the exact
    // value given, so 1.0000001 counts as the default but is not rounded to 1.
    const Case cases[] = {
        {"exactly 1", 1.0f, 1, 0},
        {"1 within the engine's tolerance", 1.0000001f, 1, 0},
        {"just outside the tolerance", 1.00001f, 0, 0},
        {"exactly 0", 0.0f, 0, 1},
        {"slow motion", 0.05f, 0, 0},
        {"a small scale is not zero", 1e-6f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every round starts from 0.25, a value that raises neither event, so the handlers can
        // recognise the old scale.
        Manager().SetTimeScale(0.25f);
        int defaults = 0, zeros = 0;
        std::vector<float> seen;
        const auto onDefault = Manager().OnDefaultTimeScaleSet.Add([&] {
            ++defaults;
            seen.push_back(Scale());
        });
        const auto onZero = Manager().OnZeroTimeScaleSet.Add([&] {
            ++zeros;
            seen.push_back(Scale());
        });
        Manager().SetTimeScale(c.value);
        EXPECT_EQ(defaults, c.defaults);
        EXPECT_EQ(zeros, c.zeros);
        for (float scale : seen) EXPECT_EQ(scale, 0.25f);
        EXPECT_EQ(Scale(), c.value);
        // The handlers refer to variables of this round, while the events live on in the manager,
        // so they must be removed before the round ends.
        Manager().OnDefaultTimeScaleSet.Remove(onDefault);
        Manager().OnZeroTimeScaleSet.Remove(onZero);
    }
}

TEST_F(TimeManagerTest, AnImmediateSetFirstAnnouncesThenCompletesTheRunningTransition) {
    std::vector<std::string> order;
    float atDefault = -1, atCallback = -1;
    Manager().OnDefaultTimeScaleSet.Add([&] {
        order.push_back("default set");
        atDefault = Scale();
    });
    Manager().SetTimeScale(TimeChangeInfo::DefaultSlowMo(), [&] {
        order.push_back("transition callback");
        atCallback = Scale();
    });
    // This is 0.2 s into a transition of 0.5 s, so the scale lies between 1 and 0.05.
    Frames(2, 0.1);
    const float midway = Scale();
    EXPECT_LT(midway, 1.0f);
    EXPECT_GT(midway, 0.05f);

    Manager().SetTimeScale(1.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"default set", "transition callback"}));
    // The event sees the scale where the transition had got to. Completing the transition then
    // jumps to its target of 0.05 for the callback, and only after that does 1 take hold.
    EXPECT_EQ(atDefault, midway);
    EXPECT_EQ(atCallback, 0.05f);
    EXPECT_EQ(Scale(), 1.0f);
    // Another 0.6 s, longer than the whole transition, shows that nothing is left to pull the
    // scale down again.
    Frames(6, 0.1);
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(TimeManagerTest, ATransitionTakesItsRealSecondsWhateverTheScaleAndAnnouncesNothing) {
    int announcements = 0;
    Manager().OnDefaultTimeScaleSet.Add([&] { ++announcements; });
    Manager().OnZeroTimeScaleSet.Add([&] { ++announcements; });
    int down = 0, up = 0;
    Manager().SetTimeScale(TimeChangeInfo::DefaultSlowMo(), [&] { ++down; });
    EXPECT_EQ(Scale(), 1.0f) << "a transition starts in the next frame";
    std::vector<float> scales;
    // Three frames are 0.375 s of 0.5 s: the scale falls steadily but has not arrived. The fourth
    // frame ends it exactly on the target.
    for (int i = 0; i < 3; ++i) {
        Frame(0.125);
        scales.push_back(Scale());
    }
    EXPECT_EQ(down, 0);
    EXPECT_GT(scales[0], scales[1]);
    EXPECT_GT(scales[1], scales[2]);
    EXPECT_GT(scales[2], 0.05f);
    Frame(0.125);
    EXPECT_EQ(down, 1);
    EXPECT_EQ(Scale(), 0.05f);

    // The way back starts at scale 0.05. Counted in scaled time it would take far longer than the
    // four frames allowed here.
    Manager().SetDefault(0.5f, [&] { ++up; });
    Frames(3, 0.125);
    EXPECT_EQ(up, 0);
    Frame(0.125);
    EXPECT_EQ(up, 1);
    EXPECT_EQ(Scale(), 1.0f);
    // Reaching 1 through a transition does not raise the default event.
    EXPECT_EQ(announcements, 0);
    EXPECT_EQ(down, 1);
}

TEST_F(TimeManagerTest, TheLastRequestWins) {
    int first = 0, second = 0;
    float atFirst = -1;
    Manager().SetTimeScale(TimeChangeInfo::DefaultSlowMo(), [&] {
        ++first;
        atFirst = Scale();
    });
    Frame(0.125);
    Manager().SetTimeScale(TimeChangeInfo{0.5f, 0.5f}, [&] { ++second; });
    EXPECT_EQ(first, 1) << "the running transition is completed first";
    // The callback runs inside the second request, after the scale has jumped to the first target.
    // The new transition therefore climbs from 0.05 to 0.5.
    EXPECT_EQ(atFirst, 0.05f);
    Frames(2, 0.125);
    EXPECT_GT(Scale(), 0.05f);
    EXPECT_LT(Scale(), 0.5f);
    Frames(2, 0.125);
    EXPECT_EQ(Scale(), 0.5f);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 1);
}

TEST_F(TimeManagerTest, ATransitionStartedByACompletedTransitionsCallbackStaysUnderControl) {
    int chained = 0;
    // The callback asks for a second transition while the manager is still completing the first,
    // so the new one must not be lost or cleared by that work.
    Manager().SetTimeScale(TimeChangeInfo{0.2f, 1}, [&] { Manager().SetTimeScale(TimeChangeInfo{0.7f, 1}, [&] { ++chained; }); });
    Frame(0.25);
    Manager().SetTimeScale(1.0f);  // completes the first; its callback starts the chained one
    EXPECT_EQ(Scale(), 1.0f);
    Frame(0.25);
    // The immediate 1 held only until the next frame: the chained transition is alive and moves
    // the scale towards 0.7.
    EXPECT_LT(Scale(), 1.0f);
    EXPECT_EQ(chained, 0);
    // The chained transition is the manager's running one: a later request completes it.
    Manager().StopAll();
    EXPECT_EQ(Scale(), 0.7f);
    EXPECT_EQ(chained, 1);
    // These 1.25 s exceed the chained transition's full second, so a leftover would have run its
    // callback again by now.
    Frames(5, 0.25);
    EXPECT_EQ(Scale(), 0.7f);
    EXPECT_EQ(chained, 1);
}

TEST_F(TimeManagerTest, ThePhysicsStepAndMaximumDeltaFollowTheScaleWithoutDrift) {
    const float maximum = EngineTime().GetMaximumDeltaTime();
    ASSERT_EQ(EngineTime().GetFixedDeltaTime(), 0.02f);
    Manager().SetTimeScale(0.5f);
    EXPECT_FLOAT_EQ(EngineTime().GetFixedDeltaTime(), 0.01f);
    EXPECT_FLOAT_EQ(EngineTime().GetMaximumDeltaTime(), maximum / 2);
    Manager().SetTimeScale(1.0f);
    // Exact equality is possible because the step is the reference times the scale, 0.02 x 1.
    // Rescaling the current step each time would gather rounding errors over the cycles below.
    EXPECT_EQ(EngineTime().GetFixedDeltaTime(), 0.02f);
    EXPECT_EQ(EngineTime().GetMaximumDeltaTime(), maximum);

    // Many slow-motion cycles, immediate and through transitions, end on the same values.
    for (int i = 0; i < 1000; ++i) {
        Manager().SetTimeScale(0.05f);
        Manager().SetTimeScale(0.3f);
        Manager().SetTimeScale(0.7f);
        Manager().SetTimeScale(1.0f);
    }
    Manager().SetTimeScale(TimeChangeInfo::DefaultSlowMo());
    Frames(3, 0.1);
    // The slow-motion transition is 0.3 s along and gets completed here. The 0.6 s that follow
    // cover the 0.5 s back to 1.
    Manager().SetDefault(0.5f);
    Frames(6, 0.1);
    EXPECT_EQ(EngineTime().GetFixedDeltaTime(), 0.02f);
    EXPECT_EQ(EngineTime().GetMaximumDeltaTime(), maximum);
}

TEST_F(TimeManagerTest, StandingTimeStillKeepsTheLastStepAndTinyScalesStopShrinkingIt) {
    const float maximum = EngineTime().GetMaximumDeltaTime();
    Manager().SetTimeScale(0.5f);
    Manager().SetZeroImmediate();
    EXPECT_EQ(Scale(), 0.0f);
    // Multiplying by 0 would give a physics step of 0, so the step from scale 0.5 stays: 0.02 x
    // 0.5 = 0.01.
    EXPECT_FLOAT_EQ(EngineTime().GetFixedDeltaTime(), 0.01f);
    EXPECT_FLOAT_EQ(EngineTime().GetMaximumDeltaTime(), maximum / 2);
    const double scaledBefore = Manager().GetTime(false);
    Frames(3, 0.1);
    EXPECT_EQ(Manager().GetTime(false), scaledBefore);

    Manager().SetTimeScale(1e-20f);
    // Below the minimum the step is computed with the minimum instead of the scale, which keeps it
    // from shrinking to almost nothing.
    EXPECT_FLOAT_EQ(EngineTime().GetFixedDeltaTime(), 0.02f * TimeManager::MinimumCoupledScale);
    EXPECT_FLOAT_EQ(EngineTime().GetMaximumDeltaTime(), maximum * TimeManager::MinimumCoupledScale);
    Frames(3, 0.1);

    Manager().SetDefaultImmediate();
    EXPECT_EQ(EngineTime().GetFixedDeltaTime(), 0.02f);
    EXPECT_EQ(EngineTime().GetMaximumDeltaTime(), maximum);
}

TEST_F(TimeManagerTest, TheReferenceStepIsTheOneInForceWhenTheManagerIsMade) {
    // Set before the manager exists, so these become its references: at scale 0.5 they give 0.005
    // and 0.1.
    EngineTime().SetFixedDeltaTime(0.01f);
    EngineTime().SetMaximumDeltaTime(0.2f);
    Manager().SetTimeScale(0.5f);
    EXPECT_FLOAT_EQ(EngineTime().GetFixedDeltaTime(), 0.005f);
    EXPECT_FLOAT_EQ(EngineTime().GetMaximumDeltaTime(), 0.1f);
    EngineTime().SetFixedDeltaTime(0.05f);  // changed behind the manager's back
    Manager().SetTimeScale(1.0f);
    // The step is written anew from the reference 0.01, so the 0.05 set from outside is
    // overwritten.
    EXPECT_EQ(EngineTime().GetFixedDeltaTime(), 0.01f);
    EXPECT_EQ(EngineTime().GetMaximumDeltaTime(), 0.2f);
}

TEST_F(TimeManagerTest, TheSceneContainerCanTurnTheStepCouplingOff) {
    WriteContent("Assets/Resources/Prefabs/GameContainer.prefab",
                 {{"root",
                   {{"name", "GameContainer"},
                    {"components", {{{"class", "GameContainer"}, {"fields", {{"_shouldChangeFixedDeltaTimeInTimeManager", false}}}}}}}}});
    InstallContent();
    // The container must exist with its flag loaded before the scale changes, or the default
    // coupling would shrink the step.
    ASSERT_NE(GameContainer::Instance(), nullptr);
    const float maximum = EngineTime().GetMaximumDeltaTime();
    Manager().SetTimeScale(0.5f);
    EXPECT_EQ(Scale(), 0.5f);
    EXPECT_EQ(EngineTime().GetFixedDeltaTime(), 0.02f);
    EXPECT_EQ(EngineTime().GetMaximumDeltaTime(), maximum);
}

TEST_F(TimeManagerTest, GetTimeReadsRealOrScaledSeconds) {
    Manager().SetTimeScale(0.5f);
    Frames(4, 0.125);
    EXPECT_DOUBLE_EQ(Manager().GetTime(true), 0.5);
    EXPECT_DOUBLE_EQ(Manager().GetTime(false), 0.25);
    // Only the clock moves and no frame runs, so the real reading goes from 0.5 to 0.75 while the
    // scaled one stays.
    clock->Advance(0.25);  // real time is read live, scaled time at the frame's start
    EXPECT_DOUBLE_EQ(Manager().GetTime(true), 0.75);
    EXPECT_DOUBLE_EQ(Manager().GetTime(false), 0.25);
}

TEST_F(TimeManagerTest, UnusableScalesAreReportedAndChangeNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    int announcements = 0;
    Manager().OnDefaultTimeScaleSet.Add([&] { ++announcements; });
    Manager().OnZeroTimeScaleSet.Add([&] { ++announcements; });
    Manager().SetTimeScale(0.5f);
    int running = 0;
    // A valid transition is left running, so the refused requests below can be seen not to
    // complete or replace it.
    Manager().SetTimeScale(TimeChangeInfo{0.25f, 0.5f}, [&] { ++running; });
    for (float bad : {nan, -1.0f, infinity}) {
        SCOPED_TRACE(std::to_string(bad));
        Manager().SetTimeScale(bad);
        ExpectErrors(1, "time scale must be a finite number");
        int callbacks = 0;
        Manager().SetTimeScale(TimeChangeInfo{bad, 0.5f}, [&] { ++callbacks; });
        ExpectErrors(1, "time scale must be a finite number");
        // The callback of a refused transition runs inside the call, so code that waits for it
        // does not hang.
        EXPECT_EQ(callbacks, 1) << "nobody waits for a change that will not come";
        EXPECT_EQ(Scale(), 0.5f);
    }
    EXPECT_EQ(running, 0) << "the running transition goes on";
    // No frame ran inside the loop, so the transition still has its whole 0.5 s ahead, which is
    // four frames.
    Frames(4, 0.125);
    EXPECT_EQ(running, 1);
    EXPECT_EQ(Scale(), 0.25f);
    EXPECT_EQ(announcements, 0);

    // A negative switch duration is the tween library's to report: the change comes at once.
    Manager().SetTimeScale(TimeChangeInfo{0.75f, -1});
    ExpectErrors(1, "duration");
    Frame(0.125);
    EXPECT_EQ(Scale(), 0.75f);
}

TEST_F(TimeManagerTest, AZeroLengthTransitionEndsInTheNextFrameNotInsideTheCall) {
    int done = 0;
    // Even with no duration the change waits for a frame, so the caller can finish its own work
    // before the callback runs.
    Manager().SetTimeScale(TimeChangeInfo::DefaultSlowMoForce(), [&] { ++done; });
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_EQ(done, 0);
    Frame(0.125);
    EXPECT_EQ(Scale(), 0.05f);
    EXPECT_EQ(done, 1);
    // The transition has already ended, so stopping everything must not call back a second time.
    Manager().StopAll();
    EXPECT_EQ(done, 1);
}

TEST(TimeChangeInfoTest, ReadsFromContentByItsFieldNames) {
    // The struct holds two plain numbers and no object references, so both lookups may return
    // null.
    struct NoReferences : engine::ReadContext {
        engine::Object* ResolveLocal(const std::string&) override { return nullptr; }
        engine::Object* ResolveGuid(const std::string&) override { return nullptr; }
    } context;
    TimeChangeInfo info;
    ASSERT_TRUE(engine::ReadValue(engine::Json::parse(R"({"TimeScale": 0.2, "SwitchDuration": 0.75})"), info, context));
    // The parsed number has to narrow to the same float as the literal, so exact equality is
    // expected.
    EXPECT_EQ(info.TimeScale, 0.2f);
    EXPECT_EQ(info.SwitchDuration, 0.75f);
    EXPECT_EQ(context.ErrorCount(), 0);
}

}  // namespace
