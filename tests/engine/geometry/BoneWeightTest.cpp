/*
 * Runs BoneWeight::Lerp over a table of input pairs and compares the bones and weights of the four
 * slots with the expected ones, then swaps the ends to see that the same bones come out in the
 * same slots.
 */
#include "engine/geometry/BoneWeight.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(BoneWeight, BlendKeepsTheFourHeaviestBonesRenormalised) {
    const BoneWeight lower{{1, 2, 3, 4}, {0.4f, 0.3f, 0.2f, 0.1f}};
    const BoneWeight upper{{5, 6, 7, 1}, {0.5f, 0.25f, 0.15f, 0.1f}};
    const BoneWeight root{{0, 0, 0, 0}, {1, 0, 0, 0}};
    // The weights add up to zero here, so there is no sum to divide by and the result has to stay
    // empty.
    const BoneWeight none{};
    const struct {
        const char* what;
        BoneWeight a, b;
        float t;
        // Slots run from heaviest to lightest. The kept weights are divided by their sum, 0.775 in
        // the half-way case.
        BoneWeight expected;
    } cases[] = {
        {"t = 0 is the first", lower, upper, 0, lower},
        {"t = 1 is the second", lower, upper, 1, upper},
        // 1: 0.2 + 0.05, 5: 0.25, 2: 0.15, 6: 0.125, then 3 (0.1) and 7 (0.075) drop out;
        // bone 1 before 5 on the tie.
        {"eight bones, half way", lower, upper, 0.5f, {{1, 5, 2, 6}, {0.25f / 0.775f, 0.25f / 0.775f, 0.15f / 0.775f, 0.125f / 0.775f}}},
        {"the same bone adds up", root, BoneWeight{{0, 9, 0, 0}, {0.5f, 0.5f, 0, 0}}, 0.5f, {{0, 9, 0, 0}, {0.75f, 0.25f, 0, 0}}},
        {"no weights stay none", none, none, 0.3f, none},
    };
    for (const auto& c : cases) {
        const BoneWeight w = BoneWeight::Lerp(c.a, c.b, c.t);
        EXPECT_EQ(w.boneIndex, c.expected.boneIndex) << c.what;
        for (int slot = 0; slot < BoneWeight::Count; ++slot) EXPECT_NEAR(w.weight[slot], c.expected.weight[slot], 1e-6f) << c.what;
        // Either end first: the same blend.
        EXPECT_EQ(BoneWeight::Lerp(c.b, c.a, 1 - c.t).boneIndex, w.boneIndex) << c.what;
    }
}

}  // namespace
}  // namespace engine
