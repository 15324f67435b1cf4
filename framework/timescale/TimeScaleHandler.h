#pragma once
// A component that reacts when time is set to exactly zero and back to exactly one (the
// TimeManager's immediate sets; transitions do not count). It listens only while enabled; a
// default set reaches SwitchActivity(true) only after a zero set was seen, so a handler that
// never saw time stop ignores it. Subclasses say what stops and resumes in SwitchActivity.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class TimeScaleHandler : public engine::Behaviour {
    ENGINE_CLASS(TimeScaleHandler, engine::Behaviour)

public:
    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual void DefaultTimeScaleSet();
    virtual void ZeroTimeScaleSet();
    virtual void SwitchActivity(bool isActive);

    bool _wasZero = false;

private:
    engine::EventToken _defaultSubscription;
    engine::EventToken _zeroSubscription;
};
