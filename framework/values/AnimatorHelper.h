#pragma once
// Pushing one parameter to several animators, and asking an animator for a parameter.
// Animators are passed as their parameter sets (the animator component holds one); null
// entries are skipped.
#include <vector>

#include "engine/anim/AnimatorParameters.h"
#include "framework/values/AnimatorParameter.h"

namespace AnimatorUtills {

class AnimatorHelper {
public:
    static void AnimatorsSet(const std::vector<engine::AnimatorParameters*>& animators, const AnimatorParameter& parameter) {
        for (engine::AnimatorParameters* animator : animators)
            if (animator != nullptr) parameter.PushToAnimator(*animator);
    }
    static bool HasParameter(const engine::AnimatorParameters& animator, int nameHash) {
        return animator.HasParameter(nameHash);
    }
};

}  // namespace AnimatorUtills
