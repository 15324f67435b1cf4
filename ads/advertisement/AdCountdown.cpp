/*
 * Stops and parks the old timer, then builds a new one; the timer parked one Start earlier is
 * destroyed.
 */
#include "ads/advertisement/AdCountdown.h"

void AdCountdown::Start(float seconds, std::function<void()> onComplete) {
    Stop();
    _retired = std::move(_timer);
    _timer = std::make_unique<CustomUpdate::UnscaledTimer>(seconds);
    _timer->OnComplete.Add(std::move(onComplete));
    _timer->Start();
}

void AdCountdown::Stop() {
    if (_timer && _timer->IsRunning()) _timer->Stop();
}
