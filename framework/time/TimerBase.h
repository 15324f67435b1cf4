#pragma once
// The countdown shared by Timer (scaled time) and UnscaledTimer (real time). Only Start() and
// Stop() of the subclasses touch the updater registration; Pause, Resume, Reset and
// SwitchRunningState only flip the running flag, so a paused timer stays registered. A tick
// that reaches endValue stops the timer (it leaves the updater at the end of the frame) and
// then raises OnComplete once. The owner keeps the timer alive while it is registered and
// must not destroy it from inside its own OnTick or OnComplete handlers (stop it there and
// release it later); destroying it elsewhere is safe, since it then leaves the updater at once.
#include "framework/time/ICustomUpdate.h"
#include "framework/time/ITimer.h"

namespace CustomUpdate {

class TimerBase : public ITimer, public ICustomUpdate {
public:
    void Pause() override;
    void Resume() override;
    void CustomUpdate(float deltaTime) override;
    void Start() override;
    void Stop() override;

    void Reset(bool shouldRun);
    // One tick with the whole endValue as delta: completes the timer, paused or not.
    void Complete();
    void SwitchRunningState(bool isActive);
    bool IsRunning() const { return isRunning; }

protected:
    // Seconds; 0 or less completes on the first tick.
    explicit TimerBase(float time) : endValue(time) {}

    bool isRunning = false;
    float endValue;
    float currentValue = 0;  // seconds elapsed since Start

private:
    void Tick(float deltaTime);
};

}  // namespace CustomUpdate
