#pragma once
// The data a screen is shown with. Every screen's own show info derives from this one and
// carries that screen's data; screens read it back with a dynamic cast. Infos are shared, so
// a screen may keep the one it was initialised with for as long as it needs it; an empty
// pointer is a show without any info (and so without animation).
#include <memory>

class ScreenBaseShowInfo {
public:
    virtual ~ScreenBaseShowInfo() = default;

    bool ShouldShowWithAnimation = true;
};

using ScreenBaseShowInfoPtr = std::shared_ptr<ScreenBaseShowInfo>;
