#pragma once
// A timeline of feedbacks: each element plays once its Time (seconds from the start, real time
// when IsUnscaled, else scaled) has been reached, at most one per frame, in list order (made in
// rising time order). PlayIndex is the next element.
#include <vector>

#include "engine/core/ClassInfo.h"
#include "framework/haptics/ImpactFeedback.h"

namespace TapticPlugin {

struct ComplexTapticElement {
    float Time = 0;
    ImpactFeedback Impact = ImpactFeedback::Light;
    static void DeclareFields(engine::FieldList<ComplexTapticElement>& fields);
};

struct ComplexTapticInfo {
    bool IsUnscaled = false;
    std::vector<ComplexTapticElement> Elements;
    int PlayIndex = 0;
    static void DeclareFields(engine::FieldList<ComplexTapticInfo>& fields);
};

}  // namespace TapticPlugin
