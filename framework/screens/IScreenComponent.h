#pragma once
// A reusable part of a screen, found on the screen's object and its children when the screen
// is created and driven by it: Create once, then Initialize(info) and Show for each show and
// Hide for each hide, in ascending Order. Components subscribe to buttons and events in Show
// and release them in Hide.
#include "framework/screens/ScreenBaseShowInfo.h"

class IScreenComponent {
public:
    virtual ~IScreenComponent() = default;
    virtual float Order() const { return 0; }
    virtual void Create() = 0;
    virtual void Initialize(const ScreenBaseShowInfoPtr& info) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};
