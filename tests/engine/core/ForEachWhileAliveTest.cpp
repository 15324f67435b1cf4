// Walking a list of handles while the calls change the list, destroy later elements or
// destroy the walker itself.
#include "engine/core/ForEachWhileAlive.h"

#include <gtest/gtest.h>

#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

using ForEachWhileAliveTest = CoreTest;

TEST_F(ForEachWhileAliveTest, CallsEachLiveElementOfACopyAndStopsWhenTheOwnerDies) {
    Probe* owner = MakeProbe("owner");
    std::vector<Ref<Probe>> list{MakeProbe("a"), MakeProbe("b"), MakeProbe("c"), MakeProbe("d")};
    std::vector<std::string> called;

    // "a" grows the list and destroys "c" before its turn: the walk goes over its copy and skips "c".
    const bool walked = ForEachWhileAlive(owner, list, [&](Probe& probe) {
        called.push_back(probe.GetName());
        if (probe.GetName() == "a") {
            list.push_back(MakeProbe("late"));
            Object::DestroyImmediate(list[2]->GetGameObject());
        }
    });
    EXPECT_TRUE(walked);
    EXPECT_EQ(called, (std::vector<std::string>{"a", "b", "d"}));

    // "b" destroys the owner: nothing after it is called and the caller is told.
    called.clear();
    const Ref<Probe> ownerRef(owner);
    const bool finished = ForEachWhileAlive(owner, list, [&](Probe& probe) {
        called.push_back(probe.GetName());
        if (probe.GetName() == "b") Object::DestroyImmediate(owner->GetGameObject());
    });
    EXPECT_FALSE(finished);
    EXPECT_FALSE(ownerRef);
    EXPECT_EQ(called, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace engine::coretest
