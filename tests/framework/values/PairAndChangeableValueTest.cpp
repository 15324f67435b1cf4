/*
 * Tests a two-item holder that can be read by index, and a value that raises an event when it is
 * written. The holder's tests need no runtime and use plain TEST. For the value, the first write
 * raises the event even when it equals the initial 0; after that an equal write is silent.
 */
#include <any>
#include <stdexcept>
#include <string>

#include "engine/math/Vector3.h"
#include "framework/values/ChangeableValue.h"
#include "framework/values/Pair.h"
#include "tests/framework/values/ValuesTestSupport.h"

namespace {

TEST(Pair, TextAndIndexer) {
    Pair<int, std::string> pair(3, "x");
    EXPECT_EQ(pair.ToString(), "(3, x)");
    EXPECT_EQ(pair.Length(), 2);
    // The indexer hands out std::any, and any_cast needs the exact stored type; for another type
    // it throws std::bad_any_cast.
    EXPECT_EQ(std::any_cast<int>(pair[0]), 3);
    EXPECT_EQ(std::any_cast<std::string>(pair[1]), "x");
    EXPECT_THROW((void)pair[2], std::out_of_range);
    EXPECT_THROW((void)pair[-1], std::out_of_range);
    pair.SetItem1(4);
    pair.SetItem2("y");
    EXPECT_EQ(pair.ToString(), "(4, y)");
    // A bool prints as a capitalised word, not as 1 or true.
    EXPECT_EQ((Pair<float, bool>(0.5f, true)).ToString(), "(0.5, True)");
    EXPECT_EQ((Pair<int, int>()).ToString(), "(0, 0)");
}

using ChangeableValueTest = ValuesTest;

TEST_F(ChangeableValueTest, FirstWriteAlwaysAnnouncesLaterOnlyOnChange) {
    ChangeableValue<int> value;
    int raised = 0;
    value.OnValueChangedEvent.Add([&] { ++raised; });
    EXPECT_EQ(value.Value(), 0);
    value.SetValue(0);
    EXPECT_EQ(raised, 1);
    value.SetValue(0);
    EXPECT_EQ(raised, 1);
    value.SetValue(5);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(value.Value(), 5);
}

TEST_F(ChangeableValueTest, HandlerSeesTheNewValue) {
    ChangeableValue<engine::Vector3> position;
    engine::Vector3 seen;
    // The event passes no argument, so the handler reads the value back. That works only if the
    // new value is stored before the event is raised.
    position.OnValueChangedEvent.Add([&] { seen = position.Value(); });
    position.SetValue(engine::Vector3(1, 2, 3));
    EXPECT_EQ(seen, engine::Vector3(1, 2, 3));
}

}  // namespace
