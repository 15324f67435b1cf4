/*
 * Both overrides change the countdown at once, while the updater's list follows at the frame's
 * end.
 */
#include "framework/time/Timer.h"

#include "framework/time/CustomUpdater.h"

namespace CustomUpdate {

void Timer::Start() {
    TimerBase::Start();
    CustomUpdater::Instance().Register(this);
}

void Timer::Stop() {
    TimerBase::Stop();
    CustomUpdater::Instance().Unregister(this);
}

}  // namespace CustomUpdate
