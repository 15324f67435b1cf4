// A steady frame of a level at rest allocates nothing: resting bodies stepped by the frame loop
// (awake at first, then asleep) while components raise events every frame and every physics
// step to handlers with large captures. The core and the physics each pin their own half
// elsewhere; this pins that the two together, through whole frames, stay free of allocations.
// Allocation counting is compiled out of sanitizer builds, where this test skips.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/core/Event.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/AllocationCounter.h"

namespace {

using namespace engine;

class Pulse : public Behaviour {
    ENGINE_CLASS(Pulse, Behaviour)

public:
    void Update() override { Beat.Raise(++_frames); }
    void FixedUpdate() override { Step.Raise(GetTransform().GetPosition().y); }
    Event<int> Beat;
    Event<float> Step;

private:
    int _frames = 0;
};
ENGINE_REGISTER(Pulse);

class SteadyFrameAllocationTest : public PhysicsFixture {};

TEST_F(SteadyFrameAllocationTest, RestingBodiesAndRaisedEventsTogetherAllocateNothing) {
    if (!testsupport::AllocationCountingAvailable()) GTEST_SKIP() << "allocation counting is compiled out under the sanitizers";
    MakeFloor();
    long beats = 0;
    long steps = 0;
    for (int i = 0; i < 30; ++i) {
        GameObject* box = MakeBox("Box", {static_cast<float>(i % 6) * 1.5f - 4, 0.5f, static_cast<float>(i / 6) * 1.5f - 3});
        box->AddComponent<ContactRecorder>();
        auto* pulse = box->AddComponent<Pulse>();
        // Four words of capture: std::function keeps them on the heap, so a copy per raise would allocate.
        const std::array<long*, 4> counters{&beats, &steps, &beats, &steps};
        pulse->Beat.Add(box, [counters](int) { ++*counters[0]; });
        pulse->Step.Add([counters](float) { ++*counters[1]; });
    }
    Frames(60);  // the boxes land, begin their contacts and settle

    const long beatsBefore = beats;
    const long stepsBefore = steps;
    std::size_t allocations = 0;
    {
        testsupport::AllocationScope scope;
        Frames(200);
        allocations = scope.Count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(beats - beatsBefore, 200 * 30) << "every frame raised its events";
    EXPECT_GE(steps - stepsBefore, 200 * 30) << "every physics step raised its events";
}

}  // namespace
