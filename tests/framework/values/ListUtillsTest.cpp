/*
 * Exercises index limiting, list building, random picks and shuffling on small vectors whose
 * results can be worked out by hand. Where the outcome depends on chance, a test queues integers
 * with ScriptInts and the calls after it use them up as their draws, so a queue has to match the
 * number and order of the draws made. The error counts come from the fixture's log, which starts
 * fresh with a test.
 */
#include "framework/values/ListUtills.h"

#include <climits>
#include <set>
#include <string>

#include "engine/math/Vector3.h"
#include "framework/values/RandomUtils.h"
#include "tests/framework/values/ValuesTestSupport.h"

namespace {

using ListUtillsTest = ValuesTest;

TEST_F(ListUtillsTest, IndexClamps) {
    const std::vector<int> five{10, 11, 12, 13, 14};
    const std::vector<int> none;
    // For -3 in a list of five, clamping gives 0, circling sends a negative index to the last one,
    // 4, and the remainder works on the absolute value, 3 mod 5 = 3. For 7 they give 4, 0 and 2:
    // circling goes back to the first index and does not carry the excess over.
    const struct {
        int index, clamp, circle, remainder;
    } cases[] = {{-3, 0, 4, 3}, {7, 4, 0, 2}, {2, 2, 2, 2}, {5, 4, 0, 0}, {-1, 0, 4, 1}, {-7, 0, 4, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(ListUtills::ClampIndex(five, c.index), c.clamp) << c.index;
        EXPECT_EQ(ListUtills::ClampIndexCircle(five, c.index), c.circle) << c.index;
        EXPECT_EQ(ListUtills::ClampIndexByRemainder(five, c.index), c.remainder) << c.index;
    }
    // An empty list offers no length to divide by, so the absolute value of the index is expected
    // as it is.
    EXPECT_EQ(ListUtills::ClampIndexByRemainder(none, 7), 7);
    EXPECT_EQ(ListUtills::ClampIndexByRemainder(none, -7), 7);
    EXPECT_EQ(ListUtills::ClampIndexByRemainder(five, INT_MIN), 3);  // 2^31 mod 5, no overflow
    // The flag picks the rule: true clamps 9 to index 4 (14), false circles it to index 0 (10),
    // and -1 circles to index 4.
    EXPECT_EQ(ListUtills::GetElementSafeByIndex(five, 9, true), 14);
    EXPECT_EQ(ListUtills::GetElementSafeByIndex(five, 9, false), 10);
    EXPECT_EQ(ListUtills::GetElementSafeByIndex(five, -1, false), 14);
}

TEST_F(ListUtillsTest, ListShapes) {
    std::vector<int> target{1};
    // A std::set iterates in ascending order, so 2 is appended before 3 whatever the order in the
    // braces.
    ListUtills::Add(target, std::set<int>{3, 2});
    EXPECT_EQ(target, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ListUtills::GetFirstNElements(target, 2), (std::vector<int>{1, 2}));
    EXPECT_EQ(ListUtills::GetFirstNElements(target, 10), target);
    EXPECT_EQ(ListUtills::LastItem(target), 3);
    EXPECT_EQ(ListUtills::LastItemOrDefault(std::vector<int>{}, 42), 42);
    EXPECT_EQ(ListUtills::ToJoinedString(target, [](int v) { return v * 10; }, ", "), "10, 20, 30");
    EXPECT_EQ(ListUtills::ToJoinedString(std::vector<std::string>{"a", "b"}, [](const std::string& s) { return s; }, "/"), "a/b");
    const std::vector<engine::Vector3> points{{0, 0, 0}, {2, 4, 6}};
    EXPECT_EQ(ListUtills::Average(points), engine::Vector3(1, 2, 3));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ListUtillsTest, EmptyListsGiveDefaultsWithAnError) {
    const std::vector<int> none;
    EXPECT_EQ(ListUtills::LastItem(none), 0);
    EXPECT_EQ(ListUtills::GetElementSafeByIndex(none, 0, true), 0);
    EXPECT_EQ(ListUtills::Average(std::vector<engine::Vector3>{}), engine::Vector3::Zero());
    // One error for each of the three calls above. LastItemOrDefault on an empty list, in the test
    // before, stays silent.
    EXPECT_EQ(Errors(), 3);
}

TEST_F(ListUtillsTest, RandomElementChoices) {
    const std::vector<std::string> names{"a", "b", "c", "d"};
    // The draws serve the next three picks in turn: 2 takes "c" from all four names, 1 takes "c"
    // from b, c, d, and 0 takes "c" from c, d.
    Rng().ScriptInts({2, 1, 0});
    int index = -5;
    EXPECT_EQ(ListUtills::GetRandomElement(names, &index), "c");
    EXPECT_EQ(index, 2);
    // Excluding "a" leaves b, c, d in enumeration order.
    EXPECT_EQ(ListUtills::GetRandomElement(names, "a"), "c");
    EXPECT_EQ(ListUtills::GetRandomElement(names, std::set<std::string>{"a", "b"}), "c");

    // When the exclusions leave no candidate, the default value of the element type comes back
    // instead of an excluded element.
    EXPECT_EQ(ListUtills::GetRandomElement(std::vector<std::string>{"only"}, std::string("only")), "");
    EXPECT_EQ(ListUtills::GetRandomElement(names, std::vector<std::string>(names)), "");
    EXPECT_EQ(ListUtills::GetRandomElement(std::vector<int>{}, &index), 0);
    EXPECT_EQ(ListUtills::GetRandomElement(std::vector<int>{5, 6}, 5), 6);
    // The -1 was written by the call on the empty list, replacing the 2 from the first pick; the
    // call in between is given no index to write.
    EXPECT_EQ(index, -1);

    std::set<std::string> seen;
    // The scripted draws are used up, so the generator chooses by itself. With 200 picks among
    // three names, missing one of them by chance is practically impossible.
    for (int i = 0; i < 200; ++i) seen.insert(ListUtills::GetRandomElement(names, std::string("d")));
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
}

TEST_F(ListUtillsTest, ShuffleSwapsFromTheBack) {
    std::vector<int> list{0, 1, 2, 3};
    // a = 4: swap r=0 with 3; a = 3: swap r=2 with 2; a = 2: swap r=0 with 1.
    Rng().ScriptInts({0, 2, 0});
    ListUtills::Shuffle(list);
    // The list goes 0,1,2,3 to 3,1,2,0, stays so when index 2 is swapped with itself, and ends as
    // 1,3,2,0.
    EXPECT_EQ(list, (std::vector<int>{1, 3, 2, 0}));
    EXPECT_EQ(Rng().ScriptedIntsLeft(), 0u);

    std::vector<int> single{7};
    const auto draws = Rng().DrawCount();
    ListUtills::Shuffle(single);
    EXPECT_EQ(single, (std::vector<int>{7}));
    // A single element must cost no draw, since an extra one would shift the random values that
    // later code receives.
    EXPECT_EQ(Rng().DrawCount(), draws);
}

TEST_F(ListUtillsTest, RandomBoolAndSign) {
    // A draw of 0 means true or +1 and a draw of 1 means false or -1, so the four values answer
    // the four calls in order.
    Rng().ScriptInts({0, 1, 0, 1});
    EXPECT_TRUE(RandomUtils::RandomBool());
    EXPECT_FALSE(RandomUtils::RandomBool());
    EXPECT_EQ(RandomUtils::RandomSign(), 1);
    EXPECT_EQ(RandomUtils::RandomSign(), -1);
}

}  // namespace
