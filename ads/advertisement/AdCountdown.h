#pragma once
// One of the ad service's real-time countdowns (the cooldown, the two load polls, the banner
// retry): Start replaces the running countdown with a new one. A countdown may be restarted
// from inside its own completion (the polls do so every time), so the finished timer is kept
// until the next restart instead of being destroyed inside its own handler.
#include <functional>
#include <memory>

#include "framework/time/UnscaledTimer.h"

class AdCountdown {
public:
    void Start(float seconds, std::function<void()> onComplete);
    void Stop();
    bool IsRunning() const { return _timer && _timer->IsRunning(); }

private:
    std::unique_ptr<CustomUpdate::UnscaledTimer> _timer;
    std::unique_ptr<CustomUpdate::UnscaledTimer> _retired;
};
