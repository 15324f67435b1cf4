#pragma once
// How a screen is to hide. A plain value; a hide "without info" is an empty optional, which
// hides without animation. The defaults are those of a hide asked for without an info.
#include <optional>

class ScreenBaseHideInfo {
public:
    // Set only by the hide that follows a screen's creation.
    bool IsCreationHide = false;
    bool ShouldHideWithAnimation = true;
    // Whether the screens manager releases the interface blocker after this hide.
    bool ShouldUnBlockUiOnHide = true;
};

using OptionalScreenBaseHideInfo = std::optional<ScreenBaseHideInfo>;
