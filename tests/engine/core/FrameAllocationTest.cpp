// A steady frame makes no heap allocation: components updating, events raised every frame to
// handlers whose captures are too big for std::function's own buffer (copying one allocates),
// owner-keyed handlers, routines waiting on frames and on time, and a task whose continuation
// goes through the main-thread queue. Allocation counting is compiled out of sanitizer builds,
// where this test skips.
#include <gtest/gtest.h>

#include <array>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "tests/engine/core/CoreTestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace engine::coretest {
namespace {

class Emitter : public Behaviour {
    ENGINE_CLASS(Emitter, Behaviour)

public:
    void Update() override {
        Hit.Raise(++_count, 0.5f);
        Tick.Raise();
    }
    Event<int, float> Hit;
    Event<> Tick;

private:
    int _count = 0;
};

class Listener : public Behaviour {
    ENGINE_CLASS(Listener, Behaviour)

public:
    void Update() override { ++updates; }
    void LateUpdate() override { ++updates; }
    long updates = 0;
    long heard = 0;
};

Routine Paces() {
    for (;;) {
        co_await NextFrame{};
        co_await WaitForSeconds{0.05f};
        co_await WaitForSecondsRealtime{0.03f};
    }
}

Task<> YieldsForever(long* resumes) {
    for (;;) {
        co_await YieldFrame();
        ++*resumes;
    }
}

class FrameAllocationTest : public CoreTest {};

TEST_F(FrameAllocationTest, ASteadyFrameAllocatesNothing) {
    if (!testsupport::AllocationCountingAvailable()) GTEST_SKIP() << "allocation counting is compiled out of sanitizer builds";
    std::vector<Emitter*> emitters;
    std::vector<Listener*> listeners;
    for (int i = 0; i < 20; ++i) {
        GameObject* object = GameObject::Create("unit");
        Emitter* emitter = object->AddComponent<Emitter>();
        Listener* listener = object->AddComponent<Listener>();
        // Four words of capture: stored on the heap by std::function, so a copy per raise allocates.
        const std::array<long*, 4> targets{&listener->heard, &listener->heard, &listener->heard, &listener->updates};
        emitter->Hit.Add(listener, [targets](int, float) { ++*targets[0]; });
        emitter->Tick.Add([targets] { ++*targets[3]; });
        runtime.Routines().Start(listener, Paces());
        emitters.push_back(emitter);
        listeners.push_back(listener);
    }
    long resumes = 0;
    Task<> task = YieldsForever(&resumes);
    Frames(10);

    const long heardBefore = listeners.front()->heard;
    const long resumesBefore = resumes;
    testsupport::AllocationScope scope;
    Frames(30);
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(listeners.front()->heard - heardBefore, 30) << "the events were raised";
    EXPECT_EQ(resumes - resumesBefore, 30) << "the task went through the queue";
}

}  // namespace
}  // namespace engine::coretest
