#include "framework/timescale/TimeScaleHandler.h"

#include <utility>

#include "framework/timescale/TimeManager.h"

ENGINE_REGISTER(TimeScaleHandler);

void TimeScaleHandler::OnEnable() {
    TimeManager& manager = TimeManager::Instance();
    // Keyed on this component, so a destroyed handler is skipped even before OnDisable.
    _defaultSubscription = manager.OnDefaultTimeScaleSet.Add(this, [this] { DefaultTimeScaleSet(); });
    _zeroSubscription = manager.OnZeroTimeScaleSet.Add(this, [this] { ZeroTimeScaleSet(); });
}

void TimeScaleHandler::OnDisable() {
    // Never makes a manager only to leave it.
    if (!TimeManager::HasInstance()) return;
    TimeManager& manager = TimeManager::Instance();
    manager.OnDefaultTimeScaleSet.Remove(std::exchange(_defaultSubscription, engine::EventToken{}));
    manager.OnZeroTimeScaleSet.Remove(std::exchange(_zeroSubscription, engine::EventToken{}));
}

void TimeScaleHandler::DefaultTimeScaleSet() {
    if (!_wasZero) return;
    _wasZero = false;
    SwitchActivity(true);
}

void TimeScaleHandler::ZeroTimeScaleSet() {
    _wasZero = true;
    SwitchActivity(false);
}

void TimeScaleHandler::SwitchActivity(bool /*isActive*/) {}
