/*
 * Checks three assign-if-different helpers: each returns true and stores the new value when it
 * differs, and returns false when the two already match. The cases go from a colour through a
 * plain int to object references, where a reference whose object has been destroyed compares equal
 * to null.
 */
#include <gtest/gtest.h>

#include "framework/helpers/CustomSetPropertyUtility.h"
#include "tests/framework/helpers/HelpersFixture.h"

namespace helperstest {
namespace {

class CustomSetPropertyUtilityTest : public HelpersFixture {};

TEST_F(CustomSetPropertyUtilityTest, AssignsOnlyRealChanges) {
    engine::Color color(0.5f, 0.5f, 0.5f, 1);
    EXPECT_FALSE(CustomSetPropertyUtility::SetColor(color, {0.5f + 1e-8f, 0.5f, 0.5f, 1})) << "within float noise";
    EXPECT_TRUE(CustomSetPropertyUtility::SetColor(color, {0.5f, 0.5f, 0.5f, 0.99f}));
    EXPECT_EQ(color.a, 0.99f);

    int count = 3;
    EXPECT_FALSE(CustomSetPropertyUtility::SetStruct(count, 3));
    EXPECT_TRUE(CustomSetPropertyUtility::SetStruct(count, 4));
    EXPECT_EQ(count, 4);

    engine::GameObject* first = engine::GameObject::Create("First");
    engine::GameObject* second = engine::GameObject::Create("Second");
    engine::Ref<engine::GameObject> current(first);
    EXPECT_FALSE(CustomSetPropertyUtility::SetClass(current, engine::Ref<engine::GameObject>(first)));
    EXPECT_TRUE(CustomSetPropertyUtility::SetClass(current, engine::Ref<engine::GameObject>(second)));
    EXPECT_EQ(current.Get(), second);
    // current still refers to second, so destroying it turns the held reference into none without
    // an assignment; setting null afterwards is then no change.
    engine::Object::DestroyImmediate(second);
    EXPECT_FALSE(CustomSetPropertyUtility::SetClass(current, engine::Ref<engine::GameObject>(nullptr)))
        << "a destroyed reference already equals none";
}

}  // namespace
}  // namespace helperstest
