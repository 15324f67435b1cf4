// Main-thread tasks: eager start, inline continuation of finished work, later-frame
// resumption of signalled waiters, failures and teardown.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

using Lines = std::vector<std::string>;

// The constructor runs one frame and then empties the journal, so whatever the new host writes in
// its first frame is gone. The tests can then compare the whole journal with exact lists instead
// of searching it.
class TaskTest : public CoreTest {
protected:
    TaskTest() {
        host = MakeProbe("host");
        Frame(0);
        journal().lines.clear();
    }
    Probe* host = nullptr;
};

// The two journal lines bracket the await. With only ".begin" present the coroutine is still
// suspended, and ".resumed" shows where in the frame it went on.
Task<int> AwaitAndAdd(std::string name, Task<int> source, int add) {
    TheJournal().Add(name + ".begin");
    const int value = co_await source;
    TheJournal().Add(name + ".resumed");
    co_return value + add;
}

Task<> Fails(std::string message) {
    TheJournal().Add("fails.begin");
    throw std::runtime_error(message);
    // The throw above means this line is not reached, but a co_return in the body is what makes
    // the function a coroutine. Without it the exception would leave the call itself instead of
    // being stored in the returned task.
    co_return;
}

TEST_F(TaskTest, ATaskStartsAtOnceAndAwaitingFinishedWorkContinuesInline) {
    Task<int> direct = AwaitAndAdd("direct", FromResult(41), 1);
    EXPECT_EQ(journal().lines, (Lines{"direct.begin", "direct.resumed"}));
    ASSERT_TRUE(direct.IsCompleted());
    EXPECT_EQ(direct.Result(), 42);

    // A chain of tasks that have nothing to wait for finishes inside the outermost call.
    Task<int> chained = AwaitAndAdd("outer", AwaitAndAdd("inner", FromResult(1), 10), 100);
    // The arguments run first: inner gives 1 + 10 = 11 and is already complete when outer awaits
    // it, so outer gives 11 + 100 = 111 with no frame run.
    EXPECT_TRUE(chained.IsCompleted());
    EXPECT_EQ(chained.Result(), 111);
    EXPECT_TRUE(AwaitAndAdd("empty", Task<int>(), 5).IsCompleted()) << "an empty task counts as complete";
}

TEST_F(TaskTest, ACompletionSourceResumesItsWaitersInALaterFrameNeverInsideSetResult) {
    TaskCompletionSource<int> source;
    Task<int> waiter = AwaitAndAdd("w", source.GetTask(), 1);
    EXPECT_FALSE(waiter.IsCompleted());
    // The result is accepted, yet the waiter stays suspended until a frame runs. Code that calls
    // SetResult therefore does not have the waiter's code running in the middle of its own.
    EXPECT_TRUE(source.SetResult(5));
    EXPECT_FALSE(source.SetResult(6)) << "set once";
    EXPECT_FALSE(waiter.IsCompleted());
    EXPECT_EQ(journal().lines, (Lines{"w.begin"}));
    Frame(0);
    // The exact list fixes the resumption point as well as the frame: after the host's Update and
    // before its LateUpdate.
    EXPECT_EQ(journal().lines, (Lines{"w.begin", "host.Update", "w.resumed", "host.LateUpdate"}));
    ASSERT_TRUE(waiter.IsCompleted());
    EXPECT_EQ(waiter.Result(), 6) << "5 + 1: the refused second value changed nothing";
}

Task<std::string> Relay(std::string name, Task<std::string> source) {
    std::string value = co_await source;
    TheJournal().Add(name + "=" + value);
    co_return value;
}

// Awaits only for completion and then reads the value through Result(), so it covers a second way
// of reading the same task beside Relay, which uses the value of the await.
Routine RelayInRoutine(Task<std::string> source) {
    co_await source;
    TheJournal().Add("routine=" + source.Result());
}

TEST_F(TaskTest, EveryAwaiterAndALaterResultReadTheValue) {
    // Longer than the small-string buffer: a value moved out would leave the next reader empty.
    const std::string value(40, 'v');
    TaskCompletionSource<std::string> source;
    Task<std::string> task = source.GetTask();
    Task<std::string> first = Relay("first", task);
    Task<std::string> second = Relay("second", task);
    runtime.Routines().Start(host, RelayInRoutine(task));
    // Three waiters are suspended on the one task here: two tasks and a routine. A single frame
    // must resume them all. The checks below filter by prefix, so the order among the three is
    // left open.
    source.SetResult(value);
    Frame(0);
    Task<std::string> late = Relay("late", task);  // already complete: inline
    EXPECT_EQ(journal().With("first="), (Lines{"first=" + value}));
    EXPECT_EQ(journal().With("second="), (Lines{"second=" + value}));
    EXPECT_EQ(journal().With("routine="), (Lines{"routine=" + value}));
    EXPECT_EQ(journal().With("late="), (Lines{"late=" + value}));
    EXPECT_EQ(task.Result(), value);
    EXPECT_EQ(second.Result(), value);
    EXPECT_EQ(FromResult(value).Result(), value);

    // A value that cannot be copied goes to its first awaiter.
    struct Local {
        static Task<int> Take(Task<std::unique_ptr<int>> source) {
            std::unique_ptr<int> taken = co_await source;
            // The -1 separates an empty pointer from the expected 7, so a value lost on its way to
            // the awaiter shows up as a wrong number and not as a null dereference.
            co_return taken ? *taken : -1;
        }
    };
    EXPECT_EQ(Local::Take(FromResult(std::make_unique<int>(7))).Result(), 7);
}

TEST_F(TaskTest, ASignalSetDuringAFrameResumesItsWaitersInTheNextFrame) {
    // Update comes before the point where waiters resume, so a signal set there could still be
    // served in the same frame. The test requires that it is not, whichever hook sets it.
    for (const char* setIn : {"FixedUpdate", "Update", "LateUpdate"}) {
        SCOPED_TRACE(setIn);
        TaskCompletionSource<int> source;
        Task<int> waiter = AwaitAndAdd("w", source.GetTask(), 0);
        journal().lines.clear();
        // The lambda holds source and setIn by reference, and both end with this pass of the loop.
        // That is why react is cleared right after the frame that uses it.
        journal().react = [&](Probe&, std::string_view hook) {
            if (hook == setIn) source.SetResult(1);
        };
        Frame(0.02);
        journal().react = nullptr;
        EXPECT_LT(journal().IndexOf("w.resumed"), 0) << "resumed in the frame that set it";
        journal().lines.clear();
        Frame(0);
        // This also proves that the chosen hook ran. Had it not, the source would still be unset
        // and "w.resumed" would be missing from the list.
        EXPECT_EQ(journal().lines, (Lines{"host.Update", "w.resumed", "host.LateUpdate"}));
    }
}

Task<> YieldsEachFrame(int count) {
    for (int i = 0; i < count; ++i) {
        co_await YieldFrame();
        TheJournal().Add("yield." + std::to_string(i));
    }
}

// The second source is passed by pointer and stays with the caller, so it has to live until this
// coroutine has resumed and set it.
Task<> SetsAnotherSignal(Task<int> first, TaskCompletionSource<int>* second) {
    const int value = co_await first;
    TheJournal().Add("relay");
    second->SetResult(value);
}

TEST_F(TaskTest, ContinuationsPostedWhileTheQueueDrainsRunInTheNextFrame) {
    Task<> yields = YieldsEachFrame(3);
    Frames(3, 0);
    EXPECT_EQ(journal().With("yield."), (Lines{"yield.0", "yield.1", "yield.2"}));
    EXPECT_EQ(journal().CountOf("host.Update"), 3);
    // Each frame writes three lines: Update, the yield, LateUpdate. The yields therefore stand at
    // indexes 1, 4 and 7, which shows one per frame, in the same place each time.
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(journal().lines[frame * 3 + 1], "yield." + std::to_string(frame));

    journal().lines.clear();
    TaskCompletionSource<int> first;
    TaskCompletionSource<int> second;
    Task<> relay = SetsAnotherSignal(first.GetTask(), &second);
    Task<int> last = AwaitAndAdd("last", second.GetTask(), 0);
    // The first frame resumes relay, which sets the second source while the queue is being
    // drained. The waiter of that source has to wait for the second frame, so a chain of signals
    // advances one link per frame.
    first.SetResult(7);
    Frame(0);
    EXPECT_GE(journal().IndexOf("relay"), 0);
    EXPECT_LT(journal().IndexOf("last.resumed"), 0);
    Frame(0);
    EXPECT_GE(journal().IndexOf("last.resumed"), 0);
    EXPECT_EQ(last.Result(), 7);
}

TEST_F(TaskTest, WorkPostedFromAnotherThreadRunsInTheRoutinePhase) {
    std::thread worker([this] { runtime.MainThread().Post([] { TheJournal().Add("posted"); }); });
    // Joining first makes the next check free of timing: the work is certainly posted by then, and
    // an empty journal means that it is queued and has not run.
    worker.join();
    EXPECT_TRUE(journal().lines.empty());
    EXPECT_TRUE(runtime.MainThread().IsMainThread());
    Frame(0);
    EXPECT_EQ(journal().lines, (Lines{"host.Update", "posted", "host.LateUpdate"}));
}

TEST_F(TaskTest, AnUnobservedFailureIsLoggedOnceAsAnException) {
    { Fails("nobody listens"); }
    // The dropped task reports its failure without any frame being run. The two frames that follow
    // must not report it a second time.
    ExpectLog(LogLevel::Exception, 1, "nobody listens");
    Frames(2, 0);
    ExpectLog(LogLevel::Exception, 0);

    {
        // No task is taken from this source at all, so the failure has to be reported when the
        // source itself goes away.
        TaskCompletionSource<int> source;
        source.SetException(std::make_exception_ptr(std::runtime_error("signal failed")));
    }
    ExpectLog(LogLevel::Exception, 1, "signal failed");
}

TEST_F(TaskTest, AnObservedFailureIsNotLogged) {
    struct Local {
        static Task<int> Catches(Task<> failing) {
            try {
                co_await failing;
            } catch (const std::runtime_error& error) {
                TheJournal().Add(std::string("caught ") + error.what());
            }
            co_return 1;
        }
    };
    { Local::Catches(Fails("seen")); }
    EXPECT_GE(journal().IndexOf("caught seen"), 0);
    {
        // Nothing awaits this task. Its failure is looked at through the handle alone, and
        // destroying the handle afterwards must then stay silent.
        Task<> failed = Fails("read");
        EXPECT_TRUE(failed.IsFaulted());
        EXPECT_NE(failed.Error(), nullptr);
    }
    ExpectLog(LogLevel::Exception, 0);
}

TEST_F(TaskTest, AFailureAfterASuspensionReachesTheAwaiter) {
    struct Local {
        static Task<int> FailsLater(Task<int> gate) {
            co_await gate;
            throw std::runtime_error("late failure");
        }
        static Task<> Awaits(Task<int> inner) {
            try {
                co_await inner;
            } catch (const std::exception& error) {
                TheJournal().Add(error.what());
            }
        }
    };
    TaskCompletionSource<int> gate;
    // The failure crosses two coroutines: the gate resumes FailsLater, its exception is stored in
    // the inner task, and the await in Awaits throws it again into the catch block. Three frames
    // leave room for the steps without fixing which frame each one takes.
    Task<> outer = Local::Awaits(Local::FailsLater(gate.GetTask()));
    gate.SetResult(0);
    Frames(3, 0);
    EXPECT_TRUE(outer.IsCompleted());
    EXPECT_GE(journal().IndexOf("late failure"), 0);
    ExpectLog(LogLevel::Exception, 0);
}

Task<> DelayThenMark(int milliseconds) {
    co_await Delay(milliseconds);
    TheJournal().Add("delayed");
}

TEST_F(TaskTest, DelayWaitsOnRealTimeAndResumesInTheRoutinePhase) {
    // With a time scale of 0 scaled time stands still, so only real time can end the delay. Two
    // frames of 0.05 s add up to the 100 ms: after the first, 50 ms are still missing.
    runtime.GetTime().SetTimeScale(0);
    Task<> delayed = DelayThenMark(100);
    Frame(0.05);
    EXPECT_LT(journal().IndexOf("delayed"), 0);
    journal().lines.clear();
    Frame(0.05);
    EXPECT_EQ(journal().lines, (Lines{"host.Update", "delayed", "host.LateUpdate"}));
    EXPECT_TRUE(delayed.IsCompleted());
    EXPECT_TRUE(DelayThenMark(0).IsCompleted()) << "no delay continues inline";
}

Routine AwaitTaskInRoutine(Task<int> task) {
    co_await task;
    TheJournal().Add("routine saw " + std::to_string(task.Result()));
}

TEST_F(TaskTest, ARoutineAwaitingATaskResumesInTheRoutinePhaseAfterItCompletes) {
    TaskCompletionSource<int> source;
    runtime.Routines().Start(host, AwaitTaskInRoutine(source.GetTask()));
    Frame(0);
    EXPECT_LT(journal().IndexOf("routine saw 3"), 0);
    source.SetResult(3);
    Frame(0);
    EXPECT_GE(journal().IndexOf("routine saw 3"), 0);
}

// Marks its flag when the coroutine frame holding it is destroyed.
struct FrameGuard {
    // Shared with the test, so the flag can still be read after the coroutine frame that held the
    // guard is gone.
    std::shared_ptr<bool> destroyed;
    ~FrameGuard() {
        if (destroyed) *destroyed = true;
    }
};

Task<> HangsOnSignal(std::shared_ptr<bool> flag, Task<int> never) {
    // Tasks start at once, so the guard is in place before the first suspension. From then on its
    // destructor runs only when the body ends or the suspended frame is destroyed.
    FrameGuard guard{std::move(flag)};
    co_await never;
}
Task<> HangsOnYield(std::shared_ptr<bool> flag) {
    FrameGuard guard{std::move(flag)};
    for (;;) co_await YieldFrame();
}
Task<> HangsOnDelay(std::shared_ptr<bool> flag) {
    FrameGuard guard{std::move(flag)};
    co_await Delay(60000);
}
Routine HangsInRoutine(std::shared_ptr<bool> flag) {
    FrameGuard guard{std::move(flag)};
    for (;;) co_await NextFrame{};
}

TEST(TaskTeardownTest, SuspendedTasksAndRoutinesAreDestroyedWithTheRuntime) {
    std::vector<std::shared_ptr<bool>> flags;
    for (int i = 0; i < 5; ++i) flags.push_back(std::make_shared<bool>(false));
    {
        auto clock = std::make_shared<ManualClock>();
        Runtime runtime(WithClock(clock));
        auto log = std::make_shared<LogCapture>();
        runtime.GetLog().AddSink(log);
        TaskCompletionSource<int> never;
        Task<> a = HangsOnSignal(flags[0], never.GetTask());
        // The returned handle is dropped at once, here and in the next call. The flags checked
        // before the block ends show that a suspended coroutine outlives its handle.
        HangsOnYield(flags[1]);
        HangsOnDelay(flags[2]);
        Probe* host = GameObject::Create("host")->AddComponent<Probe>();
        runtime.Routines().Start(host, HangsInRoutine(flags[3]));
        // A task waiting on a signal owned only by another suspended frame.
        HangsOnSignal(flags[4], AwaitAndAdd("nested", never.GetTask(), 0));
        clock->Advance(0.02);
        runtime.RunFrame();
        // The five are the waits on the signal, the yield and the delay, the nested AwaitAndAdd,
        // and the task awaiting it. The routine is not part of this count.
        EXPECT_EQ(runtime.SuspendedTaskCount(), 5u);
        for (const auto& flag : flags) EXPECT_FALSE(*flag);
        EXPECT_EQ(log->Count(LogLevel::Exception), 0);
    }
    // Read only after the block has closed, when the runtime and everything declared after it have
    // been destroyed.
    for (std::size_t i = 0; i < flags.size(); ++i) EXPECT_TRUE(*flags[i]) << "frame " << i;
}

}  // namespace
}  // namespace engine::coretest
