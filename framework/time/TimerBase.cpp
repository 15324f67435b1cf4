/*
 * Adds up tick deltas until they reach endValue; the running flag gates CustomUpdate but not the
 * private Tick.
 */
#include "framework/time/TimerBase.h"

namespace CustomUpdate {

void TimerBase::Pause() { isRunning = false; }
void TimerBase::Resume() { isRunning = true; }

void TimerBase::CustomUpdate(float deltaTime) {
    if (isRunning) Tick(deltaTime);
}

void TimerBase::Start() {
    currentValue = 0;
    isRunning = true;
}

void TimerBase::Stop() {
    currentValue = 0;
    isRunning = false;
}

void TimerBase::Reset(bool shouldRun) {
    currentValue = 0;
    isRunning = shouldRun;
}

void TimerBase::Complete() { Tick(endValue); }

void TimerBase::SwitchRunningState(bool isActive) { isRunning = isActive; }

void TimerBase::Tick(float deltaTime) {
    currentValue += deltaTime;
    OnTick.Raise(deltaTime);
    if (currentValue >= endValue) {
        // The virtual Stop() runs before the event, so a handler that calls Start() again is not
        // undone afterwards.
        Stop();
        OnComplete.RaiseOnce();
    }
}

}  // namespace CustomUpdate
