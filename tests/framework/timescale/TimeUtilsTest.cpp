/*
 * Checks which delta each update type yields, first after an ordinary frame and then from inside a
 * physics step. Scale, step and frame length are chosen so that the clocks give different numbers
 * and cannot be mixed up.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "framework/timescale/TimeUtils.h"
#include "tests/framework/timescale/TimeScaleFixture.h"

namespace {

class RecordsFixedDelta : public engine::Behaviour {
    ENGINE_CLASS(RecordsFixedDelta, engine::Behaviour)

public:
    void FixedUpdate() override { seen = TimeUtils::DeltaTime(TimeUpdateType::Default); }
    // Negative, so a recorder whose FixedUpdate never ran cannot pass for one that saw a real
    // step.
    float seen = -1;
};

class TimeUtilsTest : public TimeScaleFixture {};

TEST_F(TimeUtilsTest, GivesTheDeltaOfTheChosenClock) {
    EngineTime().SetTimeScale(0.5f);
    EngineTime().SetFixedDeltaTime(0.05f);
    // A real frame of 0.125 at scale 0.5 gives a scaled delta of 0.0625, while the unscaled delta
    // stays 0.125 and the fixed step 0.05.
    Frame(0.125);
    struct Case {
        TimeUpdateType type;
        float delta;
    };
    const Case cases[] = {
        {TimeUpdateType::None, 0},
        {TimeUpdateType::Default, 0.0625f},
        {TimeUpdateType::Fixed, 0.05f},
        {TimeUpdateType::Unscaled, 0.125f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(TimeUtils::DeltaTime(c.type), c.delta) << static_cast<int>(c.type);

    // A value outside the enum also gives 0, as None does, but is logged as an error.
    EXPECT_EQ(TimeUtils::DeltaTime(static_cast<TimeUpdateType>(9)), 0.0f);
    ExpectErrors(1, "unknown update type 9");
}

TEST_F(TimeUtilsTest, TheScaledDeltaInsideAPhysicsStepIsTheStep) {
    auto* recorder = engine::GameObject::Create("recorder")->AddComponent<RecordsFixedDelta>();
    EngineTime().SetFixedDeltaTime(0.05f);
    // Each frame is longer than the 0.05 step, so a step runs within them; a recorder that saw the
    // frame's delta would hold 0.125 instead.
    Frames(2, 0.125);
    EXPECT_FLOAT_EQ(recorder->seen, 0.05f);
}

}  // namespace
