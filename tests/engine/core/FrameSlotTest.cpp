// The engine services' fixed frame slots with the real services: each registers its hook on
// first use, and the frame order must not depend on which of them a runtime used first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/Tweens.h"
#include "tests/engine/anim/AnimatorTestSupport.h"

namespace engine::animtest {
namespace {

class FrameSlotTest : public AnimatorTest, public testing::WithParamInterface<bool> {};

TEST_P(FrameSlotTest, AnimatorsRunBeforeTweensWhicheverWasUsedFirst) {
    const bool tweenFirst = GetParam();
    float value = 0;
    const auto startTween = [&] {
        Tweens::To([&] { return value; },
                   [&](float v) {
                       value = v;
                       Lines().push_back("tween");
                   },
                   1, 10);
    };
    // One round of the clip per 0.02 s frame, with an event in each round.
    const auto startAnimator = [&] {
        MakeAnimator(MakeController(
            {{"States",
              {{{"Name", "Spin"},
                {"Clip", {{"Length", 0.02}, {"Loop", true}, {"Events", {{{"Time", 0.01}, {"StringParameter", "spin"}}}}}}}}}}));
    };
    if (tweenFirst) {
        startTween();
        Frame();
        startAnimator();
    } else {
        startAnimator();
        Frame();
        startTween();
    }
    Frames(2);
    TakeJournal();
    Frame();
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"event spin", "tween"}));
}

INSTANTIATE_TEST_SUITE_P(WhicheverCameFirst, FrameSlotTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "TweenFirst" : "AnimatorFirst"; });

}  // namespace
}  // namespace engine::animtest
