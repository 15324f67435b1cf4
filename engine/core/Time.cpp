#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/log/Log.h"

namespace engine {

double RealClock::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

Time::Time(std::shared_ptr<IClock> clock) : _clock(clock ? std::move(clock) : std::make_shared<RealClock>()) {
    _origin = _clock->Now();
    _lastReal = 0;
}

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0) {
        LogError("Time scale must be a finite number of at least 0; kept " + std::to_string(_timeScale));
        return;
    }
    _timeScale = scale;
}

void Time::SetFixedDeltaTime(float step) {
    if (!std::isfinite(step) || step <= 0) {
        LogError("Fixed step must be a positive number; kept " + std::to_string(_fixedDeltaTime));
        return;
    }
    _fixedDeltaTime = step;
}

void Time::SetMaximumDeltaTime(float value) {
    if (!std::isfinite(value) || value <= 0) {
        LogError("Maximum frame delta must be a positive number; kept " + std::to_string(_maximumDeltaTime));
        return;
    }
    _maximumDeltaTime = value;
}

void Time::BeginFrame() {
    const double real = RealtimeSinceStartup();
    const double realDelta = _frameCount == 0 ? 0.0 : real - _lastReal;
    _lastReal = real;
    _unscaledTime = real;
    _unscaledDeltaTime = static_cast<float>(realDelta);
    double scaled = realDelta * _timeScale;
    if (scaled > _maximumDeltaTime) scaled = _maximumDeltaTime;
    _deltaTime = static_cast<float>(scaled);
    _time += scaled;
    _accumulator += scaled;
    ++_frameCount;
}

int Time::TakeFixedSteps() {
    // A relative tolerance keeps 0.02 + 0.02 ... from losing a step to rounding; the cap keeps
    // a tiny fixed step from running an unbounded number of steps in one frame (the time
    // beyond it is dropped, as a frame longer than the maximum delta is).
    constexpr int MaxStepsPerFrame = 1000;
    const double step = _fixedDeltaTime;
    int steps = static_cast<int>(std::min<double>(std::floor((_accumulator + step * 1e-6) / step), MaxStepsPerFrame));
    if (steps < 0) steps = 0;
    _accumulator -= steps * step;
    if (steps == MaxStepsPerFrame || _accumulator < 0) _accumulator = std::max(0.0, std::min(_accumulator, step));
    return steps;
}

}  // namespace engine
