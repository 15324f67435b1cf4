#pragma once
// The skinning of one vertex: up to four bones (indices into the skinned mesh's bone list) and
// their weights, largest first. Unused slots have weight 0. Weights of a sound vertex are
// finite, non-negative and sum to 1 (or are all 0 on a vertex no bone moves).
#include <array>

namespace engine {

struct BoneWeight {
    static constexpr int Count = 4;
    std::array<int, Count> boneIndex{0, 0, 0, 0};
    std::array<float, Count> weight{0, 0, 0, 0};

    // The blend of two vertices' skinning at t (0 gives a, 1 gives b): weights of the same bone
    // add up, the four largest are kept and renormalised to sum 1.
    static BoneWeight Lerp(const BoneWeight& a, const BoneWeight& b, float t);
    bool IsFinite() const;
    friend bool operator==(const BoneWeight&, const BoneWeight&) = default;
};

}  // namespace engine
