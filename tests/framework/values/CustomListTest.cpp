/*
 * Pins down the list's growth, its bounds checks and its version counter. Items live in an array
 * that spans the whole capacity, while the count marks how much of it is in use, so several tests
 * look at the array and the count separately.
 */
#include "framework/values/CustomList.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace {

// Fails when nothing is thrown or when the message differs; an exception of another type is not
// caught here.
void ExpectOutOfRange(const std::function<void()>& action) {
    try {
        action();
        ADD_FAILURE() << "expected std::out_of_range";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Out of range in CustomList");
    }
}

TEST(CustomList, GrowthDoublesUntilBigCapacityThenStepsByFour) {
    CustomList<int> list(0, 16);
    std::vector<int> capacities;
    for (int i = 0; i < 26; ++i) {
        list.Add(i);
        // Notes a capacity only when it changes, which leaves one entry per growth.
        if (capacities.empty() || capacities.back() != list.Capacity()) capacities.push_back(list.Capacity());
    }
    // Doubling runs 4, 8, 16; from the big capacity of 16 each growth adds 4, giving 20, 24 and
    // 28, and 28 holds the 26 items.
    EXPECT_EQ(capacities, (std::vector<int>{4, 8, 16, 20, 24, 28}));
    EXPECT_EQ(list.Count(), 26);
    for (int i = 0; i < 26; ++i) EXPECT_EQ(list[i], i);
    EXPECT_EQ(CustomList<int>().BigCapacity(), 10000);
    EXPECT_EQ(CustomList<int>(7).Capacity(), 7);
    EXPECT_EQ(CustomList<int>(-3).Capacity(), 0);
}

TEST(CustomList, IndexOutsideTheCountRaises) {
    CustomList<std::string> list(8);
    list.Add("a");
    ExpectOutOfRange([&] { (void)list[1]; });  // inside the array, beyond the count
    ExpectOutOfRange([&] { (void)list[-1]; });
    ExpectOutOfRange([&] { list.Set(3, "x"); });
    list.Set(0, "b");
    EXPECT_EQ(list[0], "b");
}

TEST(CustomList, CapacityChanges) {
    CustomList<int> list(4);
    list.Add(1);
    list.Add(2);
    // The address of the array shows whether it was reallocated.
    const int* before = list.Items().data();
    list.SetCapacity(4);
    EXPECT_EQ(list.Items().data(), before);  // same length: nothing happens
    list.SetCapacity(2);
    EXPECT_EQ(list.Capacity(), 2);
    EXPECT_EQ(list[1], 2);
    // The refused call must leave both count and capacity as they were.
    ExpectOutOfRange([&] { list.SetCapacity(1); });  // would drop an item
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Capacity(), 2);
    list.Clear();
    list.SetCapacity(0);
    EXPECT_TRUE(list.Items().empty());
    list.Add(9);
    // Growth from an empty array starts at 4, since doubling 0 would get nowhere.
    EXPECT_EQ(list.Capacity(), 4);
}

TEST(CustomList, ClearEmptiesUsedSlotsAndEveryWriteMovesTheVersion) {
    CustomList<std::string> list;
    int version = list.Version();
    list.Add("x");
    EXPECT_GT(list.Version(), version);
    version = list.Version();
    list.Set(0, "y");
    EXPECT_GT(list.Version(), version);
    version = list.Version();
    list.Clear();
    EXPECT_GT(list.Version(), version);
    EXPECT_EQ(list.Count(), 0);
    // The slot can still be read because clearing keeps the array and its capacity.
    EXPECT_EQ(list.Items()[0], "");  // the old item is not kept alive
    EXPECT_EQ(list.Capacity(), CustomList<std::string>::DefaultCapacity);
}

}  // namespace
