// Workers beside the main thread: task sources completed from workers (racing each other for
// the same source), work posted and lines logged from many threads at once while the main
// thread runs frames, and the debug-build stop of main-thread-only calls made from a worker.
// Built to be run under the sanitizers: a race here is a fault they report.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

using ThreadTest = CoreTest;

// The defaults fail the checks if a receiver never runs: a default thread id equals that of no
// running thread, and the values that workers set are never negative.
struct Arrival {
    int value = -1;
    bool failed = false;
    std::thread::id thread;
};

// Writes through a pointer into the arrivals vector, which gets its full size up front and does
// not grow, so the pointer stays valid. The thread id is stored after the try block and so covers
// both outcomes.
Task<> Receive(Task<int> task, Arrival* arrival) {
    try {
        arrival->value = co_await task;
    } catch (const std::runtime_error&) {
        arrival->failed = true;
    }
    arrival->thread = std::this_thread::get_id();
}

TEST_F(ThreadTest, WorkersCompleteSourcesPostAndLogWhileTheMainThreadRunsFrames) {
    constexpr int Workers = 4;
    constexpr int PerWorker = 300;
    constexpr int Count = Workers * PerWorker;
    std::vector<TaskCompletionSource<int>> sources(Count);
    std::vector<Arrival> arrivals(Count);
    std::vector<Task<>> receivers;
    for (int i = 0; i < Count; ++i) receivers.push_back(Receive(sources[i].GetTask(), &arrivals[i]));

    // Each worker completes its own share and then races the next worker for that one's share:
    // every source takes exactly one completion, whoever comes first.
    std::atomic<int> accepted = 0;
    // Holds the workers back until all of them exist, so that their runs overlap instead of the
    // first finishing before the last has started.
    std::atomic<bool> go = false;
    // A plain int on purpose of the check: if posted work ran on a worker, the thread sanitizer
    // could report the increment as a race.
    int posted = 0;  // main thread only: changed by the posted work
    std::vector<std::thread> workers;
    for (int w = 0; w < Workers; ++w) {
        workers.emplace_back([&, w] {
            while (!go.load()) std::this_thread::yield();
            for (int round = 0; round < 2; ++round) {
                // Worker 3 takes share 3 and then (3 + 1) % 4 = 0. Every share is thus tried by
                // exactly two workers, once in each round.
                const int share = (w + round) % Workers;
                for (int k = 0; k < PerWorker; ++k) {
                    const int i = share * PerWorker + k;
                    // Success or failure depends on i alone, so both rivals for a source agree on
                    // it. The value also carries the round: source 605 ends with 6050 or 6051, and
                    // either is right.
                    const bool won = i % 7 == 0 ? sources[i].SetException(std::make_exception_ptr(std::runtime_error("worker failure")))
                                                : sources[i].SetResult(i * 10 + round);
                    if (won) ++accepted;
                    if (k % 50 == 0) {
                        runtime.MainThread().Post([&posted] { ++posted; });
                        LogInfo("worker " + std::to_string(w) + " at " + std::to_string(k));
                    }
                }
            }
        });
    }
    go = true;
    auto allArrived = [&] {
        for (const Task<>& receiver : receivers)
            if (!receiver.IsCompleted()) return false;
        return true;
    };
    int frames = 0;
    // The frame limit turns a lost completion into a failed check instead of an endless loop.
    while (!allArrived() && frames < 100000) {
        Frame(0.001);
        ++frames;
    }
    for (std::thread& worker : workers) worker.join();
    // All receivers can have arrived while workers are still busy with attempts that will be
    // refused. Only after the join is all their work posted, and these frames then run what is
    // left of it.
    Frames(2, 0);

    EXPECT_TRUE(allArrived()) << "after " << frames << " frames";
    EXPECT_EQ(accepted.load(), Count);
    const std::thread::id main = std::this_thread::get_id();
    for (int i = 0; i < Count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(sources[i].IsSet());
        EXPECT_EQ(arrivals[i].thread, main);
        if (i % 7 == 0) {
            EXPECT_TRUE(arrivals[i].failed);
        } else {
            EXPECT_TRUE(arrivals[i].value == i * 10 || arrivals[i].value == i * 10 + 1) << arrivals[i].value;
        }
    }
    // k % 50 == 0 holds for 0, 50, 100, 150, 200 and 250, six times a round whether or not the
    // attempt won: 4 * 2 * 6 = 48 posts, and as many log lines.
    EXPECT_EQ(posted, Workers * 2 * (PerWorker / 50));
    EXPECT_EQ(log->Count(LogLevel::Info, "worker "), Workers * 2 * (PerWorker / 50));
}

TEST(ThreadTeardownTest, AWorkerCompletionAfterTheRuntimeIsGoneIsDropped) {
    std::optional<TaskCompletionSource<std::string>> source;
    std::atomic<bool> go = false;
    std::thread worker;
    {
        Runtime runtime(WithClock(std::make_shared<ManualClock>()));
        // Created while the runtime exists but held outside its block, so the source outlives it
        // and the worker can still complete it.
        source.emplace();
        worker = std::thread([&] {
            while (!go.load()) std::this_thread::yield();
            // The source still accepts its one value and reports itself set. Only the step that
            // completes the task is lost, as the checks below show.
            EXPECT_TRUE(source->SetResult(std::string(64, 'x')));
        });
    }
    go = true;
    worker.join();
    EXPECT_TRUE(source->IsSet());
    EXPECT_FALSE(source->GetTask().IsCompleted()) << "no main thread was left to carry it out";
}

#ifndef NDEBUG
TEST(ThreadDeathTest, MainThreadOnlyCallsFromAWorkerStopTheProcess) {
    // In this style the child process runs the test binary again up to the death statement instead
    // of continuing from a bare fork, which suits statements that start threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        void (*call)(Runtime&);
        // EXPECT_DEATH matches this as a pattern against the error output, so a process that stops
        // for a different reason fails the case.
        const char* line;
    };
    const Case cases[] = {
        {"a frame", [](Runtime& runtime) { runtime.RunFrame(); }, "Runtime::RunFrame was called off the main thread"},
        {"an object", [](Runtime&) { GameObject::Create("from a worker"); }, "engine objects was called off the main thread"},
        {"a service", [](Runtime& runtime) { runtime.Service<Journal>(); }, "Runtime::Service was called off the main thread"},
        {"a notification", [](Runtime& runtime) { runtime.NotifyPause(true); }, "Runtime::Notify was called off the main thread"},
        {"an event", [](Runtime&) {
             // The event is created and given its handler on the worker too. The expected text
             // names Raise, so neither of those steps may be the one that stops the process.
             Event<> event;
             event.Add([] {});
             event.Raise();
         }, "Event::Raise was called off the main thread"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(
            {
                Runtime runtime;
                std::thread([&] { c.call(runtime); }).join();
            },
            c.line);
    }
}
#endif

}  // namespace
}  // namespace engine::coretest
