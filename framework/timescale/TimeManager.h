#pragma once
// Owns the engine's global time scale. A change is immediate or a transition over real seconds
// (independent of the scale it changes); every request first completes the running transition
// (its end value applied, its callback run), so the last request wins. Immediate sets to
// exactly 1 or 0 raise OnDefaultTimeScaleSet / OnZeroTimeScaleSet first, while the old scale
// is still in force; transitions raise neither.
// With the fixed-step coupling (the scene container's ShouldChangeFixedDeltaTimeInTimeManager,
// read once at creation; on without a container) the physics step and the maximum frame delta
// follow the scale, both derived from the values read when the manager was made, so many
// slow-motion cycles never drift. At scale 0 both keep their last values, and below
// MinimumCoupledScale they stop shrinking, so the step count per frame stays bounded.
#include <functional>

#include "engine/core/Event.h"
#include "engine/tween/TweenHandle.h"
#include "framework/singletons/Singleton.h"
#include "framework/timescale/TimeChangeInfo.h"

class TimeManager : public Singleton<TimeManager> {
public:
    static constexpr const char* ClassName = "TimeManager";
    static constexpr float DefaultTimeScale = 1.0f;
    static constexpr float ZeroTimeScale = 0.0f;
    static constexpr float MinimumCoupledScale = 0.001f;

    using Callback = std::function<void()>;

    engine::Event<> OnZeroTimeScaleSet;
    engine::Event<> OnDefaultTimeScaleSet;

    void Initialize() override;

    float CurrentValue() const;

    // Immediate. A negative or non-finite value is reported and changes nothing.
    void SetTimeScale(float newValue);
    void SetTimeScaleImmediate(float timeScale);
    void SetDefaultImmediate();
    void SetZeroImmediate();
    // A transition over changeInfo.SwitchDuration real seconds; `callback` runs when it ends
    // or is completed early. An unusable target scale is reported, nothing changes and the
    // callback runs at once, so no flow waits on it for good.
    void SetTimeScale(const TimeChangeInfo& changeInfo, Callback callback = {});
    void SetDefault(float switchDuration, Callback callback = {});
    // Completes the running transition at once, if any, and forgets it.
    void StopAll();

    // Real seconds since start-up when `isUnscaled`, otherwise scaled game seconds.
    double GetTime(bool isUnscaled) const;

private:
    void Set(float scale);

    float _defaultFixedDeltaTime = 0.02f;
    float _defaultMaximumDeltaTime = 1.0f / 3.0f;
    bool _shouldChangeFixedDelta = true;
    engine::TweenHandle _currentTweener;
};
