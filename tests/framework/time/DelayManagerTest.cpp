/*
 * Checks when delayed callbacks run: after frames, after scaled or real seconds, at the end of a
 * frame, on a condition, after other routines, or just ahead of the late phase. Callbacks write
 * their name and frame number into a shared journal, and the tests compare positions in it with
 * marks from the frame hub's phases. The fixture has already run frame 1, so work started in a
 * test body can first resume in frame 2. Waits return handles that can stop them or be waited on
 * together.
 */
#include "framework/time/DelayManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/managers/MainGameMonoBehavour.h"
#include "tests/framework/time/FrameFixture.h"

namespace {

class DelayManagerTest : public FrameFixture {
protected:
    DelayManager& Delay() { return *DelayManager::Instance(); }

    // A callback that writes "name@frame" into the journal.
    DelayManager::Callback Mark(std::string name) {
        // The frame number is read when the callback runs, not when Mark is called. The name is
        // captured by value because the parameter is gone by then.
        return [this, name] { journal.push_back(name + "@" + std::to_string(FrameNumber())); };
    }
    // Writes the frame hub's phases into the journal, so a test sees where a callback ran.
    void WatchPhases() {
        // Tests call this before adding their own hub handlers, so the phase mark is already in
        // the journal when such a handler runs.
        MainGameMonoBehavour* hub = MainGameMonoBehavour::Instance();
        hub->FixedUpdateEvent.Add(Mark("fixed"));
        hub->UpdateEvent.Add(Mark("update"));
        hub->LateUpdateEvent.Add(Mark("late"));
    }
    // Finds the first matching line. The result -1 sorts before every real index and would satisfy
    // a less-than check on its left side, so tests first assert that the callback's own line
    // exists.
    int IndexOf(const std::string& line) const {
        for (std::size_t i = 0; i < journal.size(); ++i)
            if (journal[i] == line) return static_cast<int>(i);
        return -1;
    }
    std::string At(long frame) const { return "@" + std::to_string(frame); }

    std::vector<std::string> journal;
};

TEST_F(DelayManagerTest, IsOneKeptAliveObjectThatRunsAheadOfTheFrameHub) {
    DelayManager* first = DelayManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(DelayManager::Instance(), first);
    EXPECT_EQ(first->GetGameObject()->GetName(), "DelayManager");
    EXPECT_EQ(first->GetGameObject()->GetScene(), runtime.Scenes().DontDestroyOnLoadScene());
    // The lower order runs first. The late queue depends on this: its callbacks have to run before
    // the hub raises its own late phase.
    EXPECT_LT(first->ExecutionOrder(), MainGameMonoBehavour::Instance()->ExecutionOrder());
}

TEST_F(DelayManagerTest, FrameWaitsCountOneFramePerStepAndZeroOrLessRunsInsideTheCall) {
    struct Case {
        int frames;
        bool inline_;
        int firesAfterFrames;
    };
    // Zero and negative counts call back at once and return an empty handle, since nothing is left
    // to stop. A count of 2 started between frames passes one frame and calls back in the second.
    const Case cases[] = {{-3, true, 0}, {0, true, 0}, {1, false, 1}, {2, false, 2}, {5, false, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE("framesCount " + std::to_string(c.frames));
        int calls = 0;
        const long startFrame = FrameNumber();
        const engine::RoutineHandle handle = Delay().ExecuteInNFrames(c.frames, [&] { ++calls; });
        EXPECT_EQ(calls, c.inline_ ? 1 : 0);
        EXPECT_EQ(static_cast<bool>(handle), !c.inline_);
        if (c.inline_) continue;
        // The limit lies above the longest case. A wait that never ended would return 11 and fail
        // the comparison.
        const int ran = FramesUntil([&] { return calls > 0; }, 10);
        EXPECT_EQ(ran, c.firesAfterFrames);
        EXPECT_EQ(FrameNumber() - startFrame, c.firesAfterFrames);
        // Extra frames show that the wait is over after one call and does not repeat.
        Frames(3);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(DelayManagerTest, OneFrameWaitResumesInTheNextFrameAfterItsUpdatePhase) {
    WatchPhases();
    // The wait starts in the update phase of frame 2, ahead of that frame's own routine phase. It
    // must skip that phase and resume in frame 3, which the -1 check for frame 2 confirms.
    MainGameMonoBehavour::Instance()->UpdateEvent.Add([this] {
        if (FrameNumber() == 2) Delay().ExecuteInOneFrame(Mark("one"));
    });
    Frames(3);
    const long next = 3;
    EXPECT_EQ(IndexOf("one" + At(2)), -1);
    ASSERT_NE(IndexOf("one" + At(next)), -1);
    EXPECT_LT(IndexOf("update" + At(next)), IndexOf("one" + At(next)));
    EXPECT_LT(IndexOf("one" + At(next)), IndexOf("late" + At(next)));
}

TEST_F(DelayManagerTest, ScaledWaitsFreezeAtScaleZeroAndRealWaitsDoNot) {
    SetTimeScale(0);
    bool scaled = false;
    bool real = false;
    Delay().ExecuteInTime(1, [&] { scaled = true; });
    Delay().ExecuteInTimeUnscaled(1, [&] { real = true; });
    const double start = RealNow();
    const int realFrames = FramesUntil([&] { return real; }, 40);
    EXPECT_EQ(realFrames, 8);  // 8 x 0.125 s
    EXPECT_DOUBLE_EQ(RealNow() - start, 1.0);
    // Another 5 s of real time pass without moving the scaled wait.
    Frames(40);
    EXPECT_FALSE(scaled);

    SetTimeScale(1);
    // Nothing was counted while the scale was 0, so the full second is still due: 8 frames of
    // 0.125 s.
    EXPECT_EQ(FramesUntil([&] { return scaled; }, 40), 8);
}

TEST_F(DelayManagerTest, ExecuteInTimeByUpdateTypeWaitsRealSecondsOnlyForUnscaled) {
    struct Case {
        TimeUpdateType type;
        double realSeconds;  // for 1 second at time scale 0.5
    };
    // At scale 0.5 a scaled second takes 1 / 0.5 = 2 s of real time, or 16 frames, and a real
    // second takes 8. Fixed gives the same wait as the default type.
    const Case cases[] = {{TimeUpdateType::None, 2.0},
                          {TimeUpdateType::Default, 2.0},
                          {TimeUpdateType::Fixed, 2.0},
                          {TimeUpdateType::Unscaled, 1.0}};
    SetTimeScale(0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE("update type " + std::to_string(static_cast<int>(c.type)));
        bool fired = false;
        const double start = RealNow();
        Delay().ExecuteInTime(c.type, 1, [&] { fired = true; });
        FramesUntil([&] { return fired; }, 40);
        EXPECT_TRUE(fired);
        EXPECT_DOUBLE_EQ(RealNow() - start, c.realSeconds);
    }
}

TEST_F(DelayManagerTest, StoppedWaitsNeverRunTheirCallback) {
    int calls = 0;
    // The count is compared with a baseline rather than with zero, so routines that were already
    // running do not matter.
    const int runningBefore = static_cast<int>(runtime.Routines().RunningCount());
    const engine::RoutineHandle seconds = Delay().ExecuteInTime(0.25f, [&] { ++calls; });
    const engine::RoutineHandle frames = Delay().ExecuteInNFrames(1, [&] { ++calls; });
    const engine::RoutineHandle end = Delay().ExecuteInEndOnFrame([&] { ++calls; });
    Delay().StopExecuter(seconds);
    Delay().StopExecuter(frames);
    Delay().StopExecuter(end);
    // Stopping a wait twice or stopping an empty handle must do nothing and log no error, because
    // the fixture fails a test on unclaimed errors.
    Delay().StopExecuter(seconds);  // a stale handle
    Delay().StopExecuter(engine::RoutineHandle{});
    // Ten frames are 1.25 s, well past the longest of the stopped waits.
    Frames(10);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(static_cast<int>(runtime.Routines().RunningCount()), runningBefore);
}

TEST_F(DelayManagerTest, EmptyCallbacksMakeWaitsThatEndSilently) {
    const std::size_t runningBefore = runtime.Routines().RunningCount();
    // The zero-frame path has its own check for an empty callback, since it would run inside the
    // call.
    EXPECT_FALSE(Delay().ExecuteInNFrames(0, nullptr));
    Delay().ExecuteInOneFrame(nullptr);
    Delay().ExecuteInTime(0.1f, nullptr);
    Delay().ExecuteInTimeUnscaled(0.1f, nullptr);
    Delay().ExecuteInEndOnFrame(nullptr);
    Delay().ExecuteRoutine(engine::WaitForFixedUpdate{}, nullptr);
    Delay().ExecuteCustomRoutine([] { return true; }, nullptr);
    Delay().WaitAll({}, nullptr);
    Delay().ExecuteBeforeLateUpdate(nullptr);
    // Three frames are 0.375 s, longer than the 0.1 s waits. The running count then shows that the
    // waits ended instead of lingering without a callback.
    Frames(3);
    EXPECT_EQ(runtime.Routines().RunningCount(), runningBefore);
}

TEST_F(DelayManagerTest, EndOfFrameWaitRunsAfterTheLatePhaseOfTheCurrentFrame) {
    WatchPhases();
    MainGameMonoBehavour::Instance()->UpdateEvent.Add([this] {
        if (FrameNumber() == 2) Delay().ExecuteInEndOnFrame(Mark("end-from-update"));
    });
    // Started between frames, this wait belongs to the next frame to run, so it ends in frame 2
    // together with the one started inside that frame's update.
    Delay().ExecuteInEndOnFrame(Mark("end-between-frames"));
    Frames(2);
    ASSERT_NE(IndexOf("end-between-frames" + At(2)), -1);
    EXPECT_LT(IndexOf("late" + At(2)), IndexOf("end-between-frames" + At(2)));
    ASSERT_NE(IndexOf("end-from-update" + At(2)), -1);
    EXPECT_LT(IndexOf("late" + At(2)), IndexOf("end-from-update" + At(2)));
}

TEST_F(DelayManagerTest, ExecuteRoutineRunsTheFirstStepInsideTheCallAndCanBeStopped) {
    int steps = 0;
    // The counter is a parameter and not a capture: a coroutine keeps its parameters in its own
    // frame, while captures stay in the lambda object. The referenced integer must outlive the
    // routine.
    auto routine = [](int& counter) -> engine::Routine {
        while (true) {
            ++counter;
            co_await engine::NextFrame{};
        }
    };
    const engine::RoutineHandle handle = Delay().ExecuteRoutine(routine(steps));
    // The code up to the first co_await has already run here. Two frames then add two steps, which
    // gives 3.
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(runtime.Routines().IsRunning(handle));
    Frames(2);
    EXPECT_EQ(steps, 3);
    // The loop has no end of its own, so only stopping it finishes the routine.
    Delay().StopExecuter(handle);
    Frames(2);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(runtime.Routines().IsRunning(handle));
}

TEST_F(DelayManagerTest, ExecuteRoutineWithAnInstructionWaitsForThatInstruction) {
    WatchPhases();
    SetTimeScale(0.5f);
    Delay().ExecuteRoutine(engine::WaitForSeconds{0.25f}, Mark("seconds"));
    Delay().ExecuteRoutine(engine::WaitForSecondsRealtime{0.25f}, Mark("real"));
    Delay().ExecuteRoutine(engine::WaitForEndOfFrame{}, Mark("end"));
    Delay().ExecuteRoutine(engine::WaitForFixedUpdate{}, Mark("fixed-wait"));
    // These are frames 2 to 6, enough for the slowest wait, which ends in frame 5.
    Frames(5);
    const long first = 2;
    // Scaled 0.25 s at scale 0.5 is 0.5 s of real time, four frames; real 0.25 s is two.
    EXPECT_NE(IndexOf("seconds" + At(first + 3)), -1);
    EXPECT_NE(IndexOf("real" + At(first + 1)), -1);
    ASSERT_NE(IndexOf("end" + At(first)), -1);
    EXPECT_LT(IndexOf("late" + At(first)), IndexOf("end" + At(first)));
    // The first physics step of the frame resumes it, ahead of the update phase.
    ASSERT_NE(IndexOf("fixed-wait" + At(first)), -1);
    // Several physics steps may fall into one frame. IndexOf returns the first, so this compares
    // with the earliest step.
    EXPECT_LT(IndexOf("fixed" + At(first)), IndexOf("fixed-wait" + At(first)));
    EXPECT_LT(IndexOf("fixed-wait" + At(first)), IndexOf("update" + At(first)));
}

TEST_F(DelayManagerTest, CustomConditionIsPolledOncePerFrameUntilItHolds) {
    int polls = 0;
    bool open = false;
    int calls = 0;
    Delay().ExecuteCustomRoutine(
        [&] {
            ++polls;
            return open;
        },
        [&] { ++calls; });
    // The condition is not tested inside the call. Three frames give three polls, the fourth finds
    // it true and calls back in that same frame, and polling then stops at 4.
    EXPECT_EQ(polls, 0);
    Frames(3);
    EXPECT_EQ(polls, 3);
    EXPECT_EQ(calls, 0);
    open = true;
    Frame();
    EXPECT_EQ(calls, 1);
    Frames(3);
    EXPECT_EQ(polls, 4);
    EXPECT_EQ(calls, 1);
}

TEST_F(DelayManagerTest, WaitAllWaitsForEveryRoutineAndCountsEndedHandlesAsEnded) {
    int calls = 0;
    // An empty list has nothing to wait for, so the callback runs inside the call.
    Delay().WaitAll({}, [&] { ++calls; });
    EXPECT_EQ(calls, 1);

    // Running, stopped, already finished and empty handles together.
    bool longDone = false;
    const engine::RoutineHandle shortWait = Delay().ExecuteInNFrames(1, [] {});
    const engine::RoutineHandle longWait = Delay().ExecuteInNFrames(4, [&] { longDone = true; });
    // Left alone, this wait would outlast the 20-frame limit below, so the group can only finish
    // in time if a stopped routine counts as ended.
    const engine::RoutineHandle stopped = Delay().ExecuteInNFrames(50, [] {});
    Delay().StopExecuter(stopped);
    // A wait of zero frames has already run its callback and yields an empty handle.
    const engine::RoutineHandle finished = Delay().ExecuteInNFrames(0, [] {});
    bool allDone = false;
    Delay().WaitAll({shortWait, stopped, finished, engine::RoutineHandle{}, longWait}, [&] {
        allDone = true;
        EXPECT_TRUE(longDone);
    });
    // The longest member takes 4 frames and the group ends in that same frame, after that member's
    // own callback has set longDone.
    EXPECT_EQ(FramesUntil([&] { return allDone; }, 20), 4);

    // Handles that have all ended already: not inside the call, and no frame per handle.
    bool endedDone = false;
    Delay().WaitAll({stopped, finished, shortWait, longWait}, [&] { endedDone = true; });
    EXPECT_FALSE(endedDone);
    Frame();
    EXPECT_TRUE(endedDone);
}

TEST_F(DelayManagerTest, LateQueueRunsBeforeTheHubsLatePhaseOfTheSameFrame) {
    WatchPhases();
    MainGameMonoBehavour::Instance()->UpdateEvent.Add([this] {
        if (FrameNumber() == 2) Delay().ExecuteBeforeLateUpdate(Mark("queued-in-update"));
    });
    Delay().ExecuteBeforeLateUpdate(Mark("queued-between"));
    // This wait resumes in frame 2 after the update phase and queues its callback then, which is
    // still early enough for the late phase of the same frame.
    Delay().ExecuteInOneFrame([this] { Delay().ExecuteBeforeLateUpdate(Mark("queued-in-routine")); });
    Frames(3);
    for (const char* name : {"queued-between", "queued-in-update", "queued-in-routine"}) {
        SCOPED_TRACE(name);
        const int at = IndexOf(name + At(2));
        ASSERT_NE(at, -1);
        EXPECT_LT(IndexOf("update" + At(2)), at);
        EXPECT_LT(at, IndexOf("late" + At(2)));
        // One line per name over three frames shows that a queued callback runs once. No name is a
        // prefix of another, so the prefix match cannot mix them up.
        EXPECT_EQ(std::count_if(journal.begin(), journal.end(), [&](const std::string& line) { return line.starts_with(name); }), 1);
    }
}

TEST_F(DelayManagerTest, LateCallbacksQueuedWhileTheQueueRunsRunInTheNextFramesLatePhase) {
    std::vector<std::string> order;
    Delay().ExecuteBeforeLateUpdate([&] {
        order.push_back("a@" + std::to_string(FrameNumber()));
        // A callback added during the run goes to the next frame. Otherwise one that queues itself
        // again would keep the run from ending.
        Delay().ExecuteBeforeLateUpdate([&] {
            order.push_back("nested@" + std::to_string(FrameNumber()));
            Delay().ExecuteBeforeLateUpdate([&] { order.push_back("deeper@" + std::to_string(FrameNumber())); });
        });
    });
    Delay().ExecuteBeforeLateUpdate(nullptr);
    Delay().ExecuteBeforeLateUpdate([&] { throw std::runtime_error("boom"); });
    Delay().ExecuteBeforeLateUpdate([&] { order.push_back("b@" + std::to_string(FrameNumber())); });
    Frames(5);
    // Frame 2 runs a and b, with the empty and the throwing entry between them skipped over. The
    // nested callbacks then follow one frame apart.
    EXPECT_EQ(order, (std::vector<std::string>{"a@2", "b@2", "nested@3", "deeper@4"}));
    ExpectLog(engine::LogLevel::Exception, 1, "boom");
}

TEST_F(DelayManagerTest, DelayThatIsNotANumberIsReportedAndTreatedAsZero) {
    bool fired = false;
    // Comparisons with NaN are false, so an elapsed-time check against it would never hold and the
    // callback would never come.
    Delay().ExecuteInTime(std::numeric_limits<float>::quiet_NaN(), [&] { fired = true; });
    // The error is claimed before any frame runs, so it must be logged by the call itself.
    ExpectLog(engine::LogLevel::Error, 1, "ExecuteInTime");
    Frame();
    EXPECT_TRUE(fired);
}

TEST_F(DelayManagerTest, FailingCallbackEndsOnlyItsOwnWait) {
    bool other = false;
    // The failing wait is started first and both are due in the same frame, so the exception comes
    // while the other is still pending.
    Delay().ExecuteInOneFrame([] { throw std::runtime_error("broken callback"); });
    Delay().ExecuteInOneFrame([&] { other = true; });
    Frame();
    EXPECT_TRUE(other);
    ExpectLog(engine::LogLevel::Exception, 1, "broken callback");
}

}  // namespace
