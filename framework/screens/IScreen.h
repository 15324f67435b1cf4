#pragma once
// The protocol of every screen and popup: Initialize(info) before each show, then Show, and
// Hide(info) when it leaves. Main thread only.
#include "framework/screens/ScreenBaseHideInfo.h"
#include "framework/screens/ScreenBaseShowInfo.h"

class IScreen {
public:
    virtual ~IScreen() = default;
    virtual void Initialize(const ScreenBaseShowInfoPtr& data) = 0;
    virtual void Show() = 0;
    virtual void Hide(const OptionalScreenBaseHideInfo& data) = 0;
};
