/*
 * Pins the behaviour of the seeded random generator that other code relies on for repeatable
 * draws. Equal seeds give equal sequences, integer ranges leave out their top unless the inclusive
 * form is used, and float draws may touch both ends. Scripted integers and floats wait in separate
 * queues and are served before the generator, which they do not advance.
 */
#include "engine/core/Random.h"

#include <climits>
#include <set>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Random, SameSeedSameSequence) {
    Random a(1234), b(1234), c(4321);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        // Single draws of two seeds may coincide, so one difference in a hundred draws is enough.
        differs = differs || x != c.Range(0, 1000);
        EXPECT_EQ(a.Value(), b.Value());
    }
    EXPECT_TRUE(differs);
    a.Seed(99);
    b.Seed(99);
    EXPECT_EQ(a.Range(-50.0f, 50.0f), b.Range(-50.0f, 50.0f));
}

// The mapping is our own, so these draws are the same with every standard library.
TEST(Random, DrawsArePinned) {
    Random random(42);
    const int first[] = {random.Range(0, 100), random.Range(0, 100), random.Range(0, 100)};
    Random again(42);
    for (int expected : first) EXPECT_EQ(again.Range(0, 100), expected);
    std::mt19937 reference(42);
    const std::uint32_t raw = reference();
    EXPECT_EQ(first[0], static_cast<int>(raw % 100));  // 2^32 - 2^32 % 100 rejects almost nothing
}

TEST(Random, IntegerRangesExcludeTheTop) {
    Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        const int value = random.Range(-2, 2);
        EXPECT_GE(value, -2);
        EXPECT_LT(value, 2);
        seen.insert(value);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1}));
    // An empty or reversed range returns its lower bound instead of failing.
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 3), 5);
    const int wide = random.Range(INT_MIN, INT_MAX);
    EXPECT_LT(wide, INT_MAX);
    // The inclusive span holds 2^32 values, one more than a 32-bit unsigned count can express, so
    // a count kept in 32 bits would wrap to 0.
    const int inclusive = random.RangeInclusive(INT_MIN, INT_MAX);
    (void)inclusive;
    EXPECT_EQ(random.RangeInclusive(3, 3), 3);
}

TEST(Random, FloatDrawsStayInsideTheirRange) {
    Random random(11);
    for (int i = 0; i < 1000; ++i) {
        const float v = random.Value();
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
        const float r = random.Range(2.0f, 3.0f);
        EXPECT_GE(r, 2.0f);
        EXPECT_LE(r, 3.0f);
        EXPECT_LE(random.InsideUnitSphere().SqrMagnitude(), 1.0f);
        EXPECT_LE(random.InsideUnitCircle().SqrMagnitude(), 1.0f);
    }
    EXPECT_EQ(random.Range(4.0f, 4.0f), 4.0f);
}

TEST(Random, ScriptedValuesComeFirstInOrder) {
    Random random(3);
    random.ScriptInts({4, 1, 99});
    random.ScriptFloats({0.25f, 1.0f});
    EXPECT_EQ(random.Range(0, 10), 4);
    EXPECT_EQ(random.RangeInclusive(0, 10), 1);
    EXPECT_EQ(random.Range(0, 10), 99);  // returned as scripted, even outside the range
    // A scripted float is returned as it is, not mapped from 0..1 onto the range, which would give
    // -2.5.
    EXPECT_EQ(random.Range(-5.0f, 5.0f), 0.25f);
    EXPECT_EQ(random.Value(), 1.0f);
    EXPECT_EQ(random.ScriptedIntsLeft(), 0u);
    EXPECT_EQ(random.ScriptedFloatsLeft(), 0u);
    // Scripted draws count too: three integers and two floats.
    EXPECT_EQ(random.DrawCount(), 5u);
    // Back on the generator, where the script left it.
    Random plain(3);
    EXPECT_EQ(random.Range(0, 1000), plain.Range(0, 1000));
}

TEST(Random, ScriptedFloatsFeedTheSphere) {
    Random random;
    // Each coordinate is 2v - 1: the first three values give (0, 0, 1) and the last two give (0.5,
    // 0). The sphere's point lies exactly on the surface and is accepted; a rejected point would
    // have used up more values.
    random.ScriptFloats({0.5f, 0.5f, 1.0f, 0.75f, 0.5f});
    EXPECT_EQ(random.InsideUnitSphere(), Vector3(0, 0, 1));
    EXPECT_EQ(random.InsideUnitCircle(), Vector2(0.5f, 0));
}

}  // namespace
}  // namespace engine
