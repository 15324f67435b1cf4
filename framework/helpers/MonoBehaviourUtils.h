#pragma once
// Small helpers on engine objects shared by the framework: names, child searches and
// interface rectangles. Main thread only. The searches return raw pointers valid for the
// calling frame; keep a Ref to hold one longer.
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/ui/RectTransform.h"

class MonoBehaviourUtils {
public:
    // The name without any "(Clone)" that copies pick up, trimmed of surrounding white space:
    // the key of object pools and the name screens are found by.
    static std::string OriginalName(const engine::Object& target);
    static std::string OriginalName(std::string_view name);

    // Breadth-first over parent and all its descendants, inactive ones included, parent first:
    // the first transform named exactly `name`, or null.
    static engine::Transform* FindDeepChild(engine::Transform& parent, std::string_view name);
    // Depth-first over transform and its active descendants (nothing when transform itself is
    // inactive): the first whose name contains `part`, or null.
    static engine::Transform* FindChildRecursively(engine::Transform& transform, std::string_view part);

    // Size = the rectangle's size, anchored position = its centre.
    static void ApplyRect(engine::RectTransform& rectTransform, const engine::Rect& rect);
    // Anchors from a rectangle in screen pixels: min = position / screen size, max = (position
    // + size) / screen size. With isAnchored the position is relative to the screen centre:
    // each non-zero coordinate is first shifted by half the screen on its axis.
    static void ApplyAnchoredRect(engine::RectTransform& rectTransform, const engine::Rect& rect, bool isAnchored);
};
