/*
 * Checks the life of a timer: starting, ticking, pausing, completing, stopping and being
 * destroyed. A started timer registers with the custom updater and is ticked by it, so one frame
 * passes before the count moves and the tests run that frame first. Each tick raises OnTick with
 * the delta. Reaching the length raises OnComplete, clears the elapsed value and takes the timer
 * out of the updater. Scaled and real-time timers differ in the clock they count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/time/CustomUpdater.h"
#include "framework/time/Timer.h"
#include "framework/time/UnscaledTimer.h"
#include "tests/framework/time/FrameFixture.h"

namespace {

// Exposes the elapsed value, which only the timer itself reads.
template <class Base>
class Observed : public Base {
public:
    using Base::Base;
    // The explicit this-> is required: the base depends on the template parameter, so the bare
    // name would not be looked up in it.
    float CurrentValue() const { return this->currentValue; }
};
using ScaledTimer = Observed<CustomUpdate::Timer>;
using RealTimer = Observed<CustomUpdate::UnscaledTimer>;

class TimerTest : public FrameFixture {
protected:
    // Counts the timer's events.
    template <class T>
    void Watch(T& timer) {
        // The handlers write to the fixture's lists, so several timers watched in one test add to
        // the same counters.
        timer.OnTick.Add([this](float delta) { ticks.push_back(delta); });
        timer.OnComplete.Add([this] { ++completions; });
    }

    std::vector<float> ticks;
    int completions = 0;
};

TEST_F(TimerTest, CompletesAfterItsLengthOnItsOwnClock) {
    struct Case {
        const char* name;
        bool unscaled;
        float scale;
        double realSeconds;
    };
    // One second of scaled time at scale 0.5 takes 2 s of real time, 16 frames. The real-time
    // timer takes 8 frames at any scale, even 0.
    const Case cases[] = {
        {"Timer at scale 0.5", false, 0.5f, 2.0},
        {"Timer at scale 1", false, 1.0f, 1.0},
        {"UnscaledTimer at scale 0.5", true, 0.5f, 1.0},
        {"UnscaledTimer at scale 0", true, 0.0f, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetTimeScale(c.scale);
        std::unique_ptr<CustomUpdate::TimerBase> timer;
        if (c.unscaled)
            timer = std::make_unique<CustomUpdate::UnscaledTimer>(1.0f);
        else
            timer = std::make_unique<CustomUpdate::Timer>(1.0f);
        int done = 0;
        timer->OnComplete.Add([&] { ++done; });
        timer->Start();
        Frame();  // the registration applies at the end of this frame
        // The clock is read after the registration frame, because that frame does not count
        // towards the length.
        const double start = RealNow();
        FramesUntil([&] { return done > 0; }, 60);
        EXPECT_EQ(done, 1);
        EXPECT_DOUBLE_EQ(RealNow() - start, c.realSeconds);
        EXPECT_FALSE(timer->IsRunning());
    }
}

TEST_F(TimerTest, FirstAdvancesInTheFrameAfterStartAndTicksCarryTheDelta) {
    ScaledTimer timer(1.0f);
    Watch(timer);
    timer.Start();
    EXPECT_TRUE(timer.IsRunning());
    Frame();
    EXPECT_TRUE(ticks.empty());
    Frames(3);
    EXPECT_EQ(ticks, (std::vector<float>{0.125f, 0.125f, 0.125f}));
    EXPECT_FLOAT_EQ(timer.CurrentValue(), 0.375f);
    timer.Stop();
    Frame();
}

TEST_F(TimerTest, LengthOfZeroOrLessCompletesOnTheFirstTick) {
    for (float length : {0.0f, -1.0f}) {
        SCOPED_TRACE(length);
        RealTimer timer(length);
        // The counters belong to the fixture and would carry over from the previous length.
        completions = 0;
        ticks.clear();
        Watch(timer);
        timer.Start();
        // Even a length that is already reached does not complete inside Start. The first frame
        // registers the timer and the second ticks and completes it.
        EXPECT_EQ(completions, 0);
        Frame();
        EXPECT_EQ(completions, 0);
        Frame();
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(ticks.size(), 1u);
        Frames(2);
        EXPECT_EQ(ticks.size(), 1u);
    }
}

TEST_F(TimerTest, CompleteOnAPausedTimerRaisesTheWholeLengthAtOnce) {
    ScaledTimer timer(2.5f);
    Watch(timer);
    timer.Start();
    // One frame registers the timer and two advance it, so 0.25 s have elapsed when it is paused.
    Frames(3);
    timer.Pause();
    Frames(2);
    const std::size_t ticksBefore = ticks.size();
    timer.Complete();
    ASSERT_EQ(ticks.size(), ticksBefore + 1);
    // The tick carries the full 2.5 s and not the remaining 2.25 s.
    EXPECT_FLOAT_EQ(ticks.back(), 2.5f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(timer.CurrentValue(), 0.0f);
}

TEST_F(TimerTest, OnCompleteIsOneShotAndOnTickIsKept) {
    ScaledTimer timer(1.0f);
    Watch(timer);
    // The timer was never started: Complete raises both events without a registration.
    timer.Complete();
    timer.Complete();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(ticks.size(), 2u);
    // A handler added for the next round runs in it.
    int second = 0;
    timer.OnComplete.Add([&] { ++second; });
    timer.Complete();
    // The first handler was dropped after its one run, so this round reaches the new handler
    // alone.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(TimerTest, PauseAndResumeKeepTheRegistrationAndTheElapsedTime) {
    ScaledTimer timer(1.0f);
    Watch(timer);
    timer.Start();
    Frame();
    Frames(4);  // 0.5 s
    timer.Pause();
    EXPECT_FALSE(timer.IsRunning());
    Frames(10);
    EXPECT_EQ(ticks.size(), 4u);
    EXPECT_FLOAT_EQ(timer.CurrentValue(), 0.5f);
    timer.Resume();
    // Half a second is left, which is 4 frames. No registration frame is added, because pausing
    // kept the timer in the updater.
    EXPECT_EQ(FramesUntil([&] { return completions > 0; }, 20), 4);

    // Reset(true) restarts the count without a new registration.
    timer.OnComplete.Add([this] { ++completions; });
    timer.Start();
    Frame();
    Frames(2);
    timer.Reset(true);
    EXPECT_EQ(timer.CurrentValue(), 0.0f);
    // The full second again takes 8 frames. Keeping the 0.25 s counted so far would give 6, and a
    // new registration would give 9.
    EXPECT_EQ(FramesUntil([&] { return completions > 1; }, 20), 8);
    // The timer has just completed and is not running, so the switch is seen to work in both
    // directions.
    timer.SwitchRunningState(true);
    EXPECT_TRUE(timer.IsRunning());
    timer.SwitchRunningState(false);
    EXPECT_FALSE(timer.IsRunning());
}

TEST_F(TimerTest, StopLeavesTheUpdaterSoARestartRegistersOnce) {
    ScaledTimer timer(10.0f);
    Watch(timer);
    timer.Start();
    Frame();
    Frames(2);
    timer.Stop();
    EXPECT_EQ(timer.CurrentValue(), 0.0f);
    Frame();
    timer.Start();
    Frame();
    ticks.clear();
    Frames(2);
    EXPECT_EQ(ticks.size(), 2u);  // once per frame: the stop removed the first entry
    timer.Stop();
    Frame();
}

TEST_F(TimerTest, StartedTwiceWithoutStopTicksTwicePerFrame) {
    ScaledTimer timer(10.0f);
    Watch(timer);
    timer.Start();
    // Start does not check for an existing registration, so the updater now holds two entries for
    // this timer.
    timer.Start();
    Frame();
#ifndef NDEBUG
    ExpectLog(engine::LogLevel::Warning, 1, "registered");
#endif
    Frame();
    EXPECT_EQ(ticks.size(), 2u);
    // One Stop for each Start.
    timer.Stop();
    timer.Stop();
    Frame();
}

// Counts the updater's calls in storage that outlives the timer.
template <class Base>
class Counted : public Base {
public:
    Counted(float time, int& calls) : Base(time), _calls(calls) {}
    void CustomUpdate(float deltaTime) override {
        // Counted before the base runs, so a call from the updater shows up whatever the timer
        // does with it.
        ++_calls;
        Base::CustomUpdate(deltaTime);
    }

private:
    // A reference to the test's own integer, which can still be read once the timer is gone.
    int& _calls;
};

TEST_F(TimerTest, TimerDestroyedWhileRunningIsNotTicked) {
    struct Case {
        const char* name;
        bool unscaled;
        bool registered;  // else destroyed while its registration is still pending
    };
    const Case cases[] = {
        {"Timer, registered", false, true},
        {"UnscaledTimer, registered", true, true},
        {"Timer, registration pending", false, false},
        {"UnscaledTimer, registration pending", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int doomedCalls = 0;
        int survivorCalls = 0;
        // The return type is spelled out because the two branches create different types that only
        // meet in the base pointer.
        const auto make = [&](int& calls) -> std::unique_ptr<CustomUpdate::TimerBase> {
            if (c.unscaled) return std::make_unique<Counted<CustomUpdate::UnscaledTimer>>(100.0f, calls);
            return std::make_unique<Counted<CustomUpdate::Timer>>(100.0f, calls);
        };
        auto doomed = make(doomedCalls);
        auto survivor = make(survivorCalls);
        // The doomed timer is started first, so the updater has to get past its entry to reach the
        // survivor.
        doomed->Start();
        survivor->Start();
        if (c.registered) {
            Frames(3);
            ASSERT_GT(doomedCalls, 0) << "ticked while alive";
        }
        const int callsAtDeath = doomedCalls;
        const int survivorCallsAtDeath = survivorCalls;
        doomed.reset();
        // A registration still pending at the destruction would apply at the end of the first
        // frame and tick from the second, so several frames are needed.
        Frames(3);
        EXPECT_EQ(doomedCalls, callsAtDeath);
        EXPECT_GT(survivorCalls, survivorCallsAtDeath) << "the updater went on ticking the others";
        survivor->Stop();
        survivor.reset();
        Frame();
    }
}

TEST_F(TimerTest, CompletionLeavesTheTimerStoppedAndUnregistered) {
    ScaledTimer timer(0.25f);
    Watch(timer);
    timer.Start();
    Frame();
    // After the registration frame, 0.25 s takes two frames of 0.125 s.
    EXPECT_EQ(FramesUntil([&] { return completions > 0; }, 10), 2);
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(timer.CurrentValue(), 0.0f);
    // Resuming a completed timer: it left the updater, so nothing advances.
    timer.Resume();
    const std::size_t ticksAfter = ticks.size();
    Frames(3);
    EXPECT_EQ(ticks.size(), ticksAfter);
}

}  // namespace
