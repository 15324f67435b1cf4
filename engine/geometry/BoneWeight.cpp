#include "engine/geometry/BoneWeight.h"

#include <cmath>

namespace engine {

BoneWeight BoneWeight::Lerp(const BoneWeight& a, const BoneWeight& b, float t) {
    // At most eight distinct bones; a fixed array keeps this allocation-free on the cut's hot path.
    std::array<int, 2 * Count> bones{};
    std::array<float, 2 * Count> weights{};
    int used = 0;
    const auto add = [&](int bone, float w) {
        if (!(w > 0)) return;
        for (int i = 0; i < used; ++i)
            if (bones[i] == bone) {
                weights[i] += w;
                return;
            }
        bones[used] = bone;
        weights[used++] = w;
    };
    for (int i = 0; i < Count; ++i) add(a.boneIndex[i], a.weight[i] * (1 - t));
    for (int i = 0; i < Count; ++i) add(b.boneIndex[i], b.weight[i] * t);

    BoneWeight result;
    float sum = 0;
    for (int slot = 0; slot < Count && used > 0; ++slot) {
        int best = 0;
        // Ties go to the lower bone index, so the result does not depend on which end is a.
        for (int i = 1; i < used; ++i)
            if (weights[i] > weights[best] || (weights[i] == weights[best] && bones[i] < bones[best])) best = i;
        result.boneIndex[slot] = bones[best];
        result.weight[slot] = weights[best];
        sum += weights[best];
        bones[best] = bones[used - 1];
        weights[best] = weights[used - 1];
        --used;
    }
    if (sum > 0)
        for (float& w : result.weight) w /= sum;
    return result;
}

bool BoneWeight::IsFinite() const {
    for (float w : weight)
        if (!std::isfinite(w)) return false;
    return true;
}

}  // namespace engine
