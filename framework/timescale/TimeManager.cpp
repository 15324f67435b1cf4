/*
 * Applies time scales to the engine's clock, at once or through a tween. Both paths refuse
 * unusable scales, complete the running tween and end in Set, the one place that writes the scale
 * and the physics step coupled to it. The current scale is read back from the engine, so no copy
 * of it is kept here.
 */
#include "framework/timescale/TimeManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tweens.h"
#include "framework/states/GameContainer.h"

namespace {

engine::Time& EngineTime() { return engine::Runtime::Current().GetTime(); }

bool UsableScale(float scale, const char* operation) {
    if (std::isfinite(scale) && scale >= 0) return true;
    engine::LogError(std::string("TimeManager.") + operation + ": the time scale must be a finite number of at least 0, got " +
                     std::to_string(scale) + "; nothing changes");
    return false;
}

}  // namespace

void TimeManager::Initialize() {
    Singleton<TimeManager>::Initialize();
    const engine::Time& time = EngineTime();
    // Read before this manager's first Set, because every coupled step is a multiple of these two
    // values.
    _defaultFixedDeltaTime = time.GetFixedDeltaTime();
    _defaultMaximumDeltaTime = time.GetMaximumDeltaTime();
    if (GameContainer::HasInstance())
        if (GameContainer* container = GameContainer::Instance())
            _shouldChangeFixedDelta = container->ShouldChangeFixedDeltaTimeInTimeManager();
}

float TimeManager::CurrentValue() const { return EngineTime().GetTimeScale(); }

void TimeManager::SetTimeScale(float newValue) {
    if (!UsableScale(newValue, "SetTimeScale")) return;
    // The comparison is approximate, so a value off by rounding still counts. Setting 1 twice
    // raises the event twice, as no change of scale is required.
    if (engine::MathfApproximately(newValue, DefaultTimeScale))
        OnDefaultTimeScaleSet.Raise();
    else if (engine::MathfApproximately(newValue, ZeroTimeScale))
        OnZeroTimeScaleSet.Raise();
    // Completing a tween writes its end value, so this has to come before Set or the old target
    // would overwrite the new scale.
    StopAll();
    Set(newValue);
}

void TimeManager::SetTimeScaleImmediate(float timeScale) { SetTimeScale(timeScale); }
void TimeManager::SetDefaultImmediate() { SetTimeScale(DefaultTimeScale); }
void TimeManager::SetZeroImmediate() { SetTimeScale(ZeroTimeScale); }

void TimeManager::SetTimeScale(const TimeChangeInfo& changeInfo, Callback callback) {
    // Checked before StopAll, so a refused request leaves a running transition going. The callback
    // is tested because calling an empty std::function throws.
    if (!UsableScale(changeInfo.TimeScale, "SetTimeScale")) {
        if (callback) callback();
        return;
    }
    StopAll();
    // The tween captures this manager: it lives in the runtime's services, and tweens stop
    // advancing before those are destroyed.
    _currentTweener = engine::Tweens::To([this] { return CurrentValue(); }, [this](float scale) { Set(scale); },
                                         changeInfo.TimeScale, changeInfo.SwitchDuration)
                          .SetIgnoreTimeScale(true)
                          .OnComplete(std::move(callback));
}

void TimeManager::SetDefault(float switchDuration, Callback callback) {
    // Takes the tween path even for a duration of 0, so no default event is raised.
    SetTimeScale(TimeChangeInfo{DefaultTimeScale, switchDuration}, std::move(callback));
}

void TimeManager::StopAll() {
    // Taken out first: the transition's callback may start the next one, which must survive.
    engine::TweenHandle running = std::exchange(_currentTweener, engine::TweenHandle{});
    running.Complete();
}

void TimeManager::Set(float scale) {
    engine::Time& time = EngineTime();
    if (_shouldChangeFixedDelta && scale > 0 && !engine::MathfApproximately(scale, ZeroTimeScale)) {
        // With a base step of 0.02, scale 0.05 gives a step of 0.001. The floor limits only the
        // step and the maximum delta; the scale itself is applied as given below.
        const float coupled = std::max(scale, MinimumCoupledScale);
        time.SetFixedDeltaTime(_defaultFixedDeltaTime * coupled);
        time.SetMaximumDeltaTime(_defaultMaximumDeltaTime * coupled);
    }
    time.SetTimeScale(scale);
}

double TimeManager::GetTime(bool isUnscaled) const {
    const engine::Time& time = EngineTime();
    return isUnscaled ? time.RealtimeSinceStartup() : time.GetTime();
}
