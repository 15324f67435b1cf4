/*
 * Exercises the animator's parameter table and the small value objects that push into it. Each
 * value object carries a parameter name and a value, and can be applied to one animator or to a
 * list of them. The tests read the results back by name or by hash, and use the log to tell a
 * warning from an error or from silence.
 */
#include "framework/values/AnimatorConstants.h"
#include "framework/values/AnimatorHelper.h"
#include "tests/framework/values/ValuesTestSupport.h"

namespace {

using AnimatorUtillsTest = ValuesTest;
using engine::AnimatorParameters;
using engine::AnimatorParameterType;

// Order and number matter to the hash test, which expects four parameters with "Level" at index 1.
// The hide key is left out on purpose to serve as the absent one.
AnimatorParameters MakeAnimator() {
    AnimatorParameters animator;
    animator.AddParameter("Speed", AnimatorParameterType::Float);
    animator.AddParameter("Level", AnimatorParameterType::Int);
    animator.AddParameter("IsRunning", AnimatorParameterType::Bool);
    animator.AddParameter(AnimatorConstants::SHOW_KEY, AnimatorParameterType::Trigger);
    return animator;
}

TEST_F(AnimatorUtillsTest, ParametersPushTheirValues) {
    AnimatorParameters first = MakeAnimator();
    AnimatorParameters second = MakeAnimator();
    // The null sits between two real animators, so the second one shows that the loop skips the
    // gap and carries on.
    const std::vector<AnimatorParameters*> both{&first, nullptr, &second};
    AnimatorUtills::AnimatorHelper::AnimatorsSet(both, AnimatorUtills::Float("Speed", 2.5f));
    AnimatorUtills::AnimatorHelper::AnimatorsSet(both, AnimatorUtills::Int("Level", 3));
    AnimatorUtills::AnimatorHelper::AnimatorsSet(both, AnimatorUtills::Bool("IsRunning", true));
    AnimatorUtills::AnimatorHelper::AnimatorsSet(both, AnimatorUtills::Trigger(AnimatorConstants::SHOW_KEY));
    for (const AnimatorParameters* animator : {&first, &second}) {
        EXPECT_EQ(animator->GetFloat("Speed"), 2.5f);
        EXPECT_EQ(animator->GetInteger("Level"), 3);
        EXPECT_TRUE(animator->GetBool("IsRunning"));
        EXPECT_TRUE(animator->IsTriggerSet(AnimatorParameters::StringToHash("Show")));
    }
    // Neither the null entry nor any of the matching pushes may leave a log entry.
    EXPECT_EQ(_log->Entries().size(), 0u);
}

TEST_F(AnimatorUtillsTest, HasParameterByHash) {
    const AnimatorParameters animator = MakeAnimator();
    EXPECT_TRUE(AnimatorUtills::AnimatorHelper::HasParameter(animator, AnimatorParameters::StringToHash("Level")));
    EXPECT_FALSE(AnimatorUtills::AnimatorHelper::HasParameter(animator, AnimatorParameters::StringToHash(AnimatorConstants::HIDE_KEY)));
    ASSERT_EQ(animator.Parameters().size(), 4u);
    EXPECT_EQ(animator.Parameters()[1].name, "Level");
    EXPECT_EQ(animator.Parameters()[1].nameHash, AnimatorParameters::StringToHash("Level"));
}

TEST_F(AnimatorUtillsTest, NameHashIsStableCrc32) {
    // CRC-32 check value of "123456789" is 0xCBF43926.
    EXPECT_EQ(AnimatorParameters::StringToHash("123456789"), static_cast<int>(0xCBF43926u));
    EXPECT_EQ(AnimatorParameters::StringToHash(""), 0);
}

TEST_F(AnimatorUtillsTest, MissingOrMistypedParameterWarnsAndDoesNothing) {
    AnimatorParameters animator = MakeAnimator();
    AnimatorUtills::Float("Missing", 1).PushToAnimator(animator);
    // The name exists but as an Int, so the push is refused: "Level" keeps its 0, and this warning
    // joins the one for the missing name to make two.
    AnimatorUtills::Float("Level", 1).PushToAnimator(animator);
    EXPECT_EQ(animator.GetInteger("Level"), 0);
    EXPECT_EQ(_log->Count(engine::LogLevel::Warning), 2);
    EXPECT_TRUE(_log->Contains("'Missing'"));
    // A name can be registered once, whatever the type. Unlike a failed push, a duplicate counts
    // as an error.
    EXPECT_FALSE(animator.AddParameter("Speed", AnimatorParameterType::Bool));
    EXPECT_EQ(Errors(), 1);
}

TEST_F(AnimatorUtillsTest, TriggerIsConsumedOnce) {
    AnimatorParameters animator = MakeAnimator();
    const int show = AnimatorParameters::StringToHash("Show");
    animator.SetTrigger(show);
    // Consuming reports whether the trigger was set and clears it in the same call, so the second
    // call gives false.
    EXPECT_TRUE(animator.ConsumeTrigger(show));
    EXPECT_FALSE(animator.ConsumeTrigger(show));
    // Set and reset by name, then read by hash: both ways reach the same parameter.
    animator.SetTrigger("Show");
    animator.ResetTrigger("Show");
    EXPECT_FALSE(animator.IsTriggerSet(show));
}

}  // namespace
