/*
 * Tests lists of values stored under string keys, with their sum and product, for int, float and
 * Vector3. Adding under a key that exists adds to its value, while setting replaces it. An empty
 * list has the product 0, not the usual 1, and int results stop at the limits of the type.
 */
#include "framework/values/ValuesList.h"

#include <climits>

#include <gtest/gtest.h>

namespace {

TEST(ValuesList, IntSumProductAndKeys) {
    IntValuesList list;
    list.AddValue("a", 2, false);
    list.AddValue("b", 3, false);
    EXPECT_EQ(list.Sum(), 5);
    EXPECT_EQ(list.Multiplication(), 6);
    EXPECT_FALSE(list.IsChanged());

    // The flag was down after the sum and product had been read; adding 4 to the stored 2 raises
    // it and makes the new sum 6 + 3 = 9.
    list.AddValue("a", 4, false);
    EXPECT_TRUE(list.IsChanged());
    EXPECT_EQ(list.GetValue("a"), 6);
    EXPECT_EQ(list.Sum(), 9);

    list.SetValue("a", 1);
    EXPECT_EQ(list.GetValue("a"), 1);

    list.RemoveValue("a");
    EXPECT_EQ(list.Values(), (std::vector<int>{3}));
    // The count stays at 2 although one value is left, so it must not be used as the size of
    // Values().
    EXPECT_EQ(list.UniqueCount(), 2);
    EXPECT_EQ(list.GetValue("a"), 0);
    list.SetValue("b", 8);  // "b" moved to index 0 and is still found
    EXPECT_EQ(list.Values(), (std::vector<int>{8}));
    list.RemoveValue("missing");
    EXPECT_EQ(list.Sum(), 8);
}

TEST(ValuesList, EmptyListMultipliesToZero) {
    IntValuesList ints;
    EXPECT_EQ(ints.Multiplication(), 0);
    EXPECT_EQ(ints.Sum(), 0);
    FloatValuesList floats;
    EXPECT_EQ(floats.Multiplication(), 0.0f);
    floats.AddValue("x", 0.5f, false);
    floats.AddValue("y", 3.0f, false);
    // 0.5 * 3 = 1.5: the 0 of the empty list is a special answer and does not enter the product as
    // a factor.
    EXPECT_EQ(floats.Multiplication(), 1.5f);
    floats.RemoveValue("x");
    floats.RemoveValue("y");
    EXPECT_EQ(floats.Multiplication(), 0.0f);
}

TEST(ValuesList, Vector3ProductIsTheCrossProduct) {
    Vector3ValuesList list;
    list.AddValue("a", engine::Vector3(1, 0, 0), false);
    // Even one entry is crossed with a starting vector: (1, 1, 1) x (1, 0, 0) = (0, 1, -1). The
    // order counts, as swapping the two would flip the signs.
    EXPECT_EQ(list.Multiplication(), engine::Vector3(0, 1, -1));
    list.AddValue("a", engine::Vector3(1, 2, 3), false);
    EXPECT_EQ(list.Sum(), engine::Vector3(2, 2, 3));
}

TEST(ValuesList, IntFoldsSaturate) {
    IntValuesList list;
    list.AddValue("a", INT_MAX, false);
    list.AddValue("a", 5, false);
    // INT_MAX + 5 stays at INT_MAX instead of wrapping round to a negative number.
    EXPECT_EQ(list.GetValue("a"), INT_MAX);
    list.AddValue("b", -3, false);
    EXPECT_EQ(list.Multiplication(), INT_MIN);  // INT_MAX * -3 saturates
}

}  // namespace
