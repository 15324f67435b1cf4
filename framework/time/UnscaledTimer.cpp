/*
 * Pairs the base timer's start and stop with joining and leaving the shared updater's unscaled
 * timers.
 */
#include "framework/time/UnscaledTimer.h"

#include "framework/time/CustomUpdater.h"

namespace CustomUpdate {

void UnscaledTimer::Start() {
    TimerBase::Start();
    CustomUpdater::Instance().RegisterUnscaled(this);
}

void UnscaledTimer::Stop() {
    TimerBase::Stop();
    CustomUpdater::Instance().UnregisterUnscaled(this);
}

}  // namespace CustomUpdate
