#pragma once
// Clocks and frame time. The runtime reads its clock once at the start of each frame; real
// time since start-up can also be read live (RealtimeSinceStartup), which matters for code
// that measures inside a frame. Scaled time advances by min(real dt * scale, maximum delta);
// inside a physics step DeltaTime() reads the fixed step.
#include <memory>

namespace engine {

class IClock {
public:
    virtual ~IClock() = default;
    // Monotonic seconds from an arbitrary origin.
    virtual double Now() const = 0;
};

class RealClock final : public IClock {
public:
    double Now() const override;
};

// Advanced by tests and by headless runs with a fixed step.
class ManualClock final : public IClock {
public:
    double Now() const override { return _now; }
    void Advance(double seconds) { _now += seconds; }
    void Set(double now) { _now = now; }

private:
    double _now = 0;
};

class Time {
public:
    explicit Time(std::shared_ptr<IClock> clock);

    // Scaled seconds since start-up at the start of this frame.
    double GetTime() const { return _time; }
    float DeltaTime() const { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    // Real seconds at the start of this frame.
    double UnscaledTime() const { return _unscaledTime; }
    // Real seconds read now.
    double RealtimeSinceStartup() const { return _clock->Now() - _origin; }
    float GetTimeScale() const { return _timeScale; }
    void SetTimeScale(float scale);
    float GetFixedDeltaTime() const { return _fixedDeltaTime; }
    void SetFixedDeltaTime(float step);
    float GetMaximumDeltaTime() const { return _maximumDeltaTime; }
    void SetMaximumDeltaTime(float value);
    long FrameCount() const { return _frameCount; }
    bool InFixedStep() const { return _inFixedStep; }
    IClock& Clock() { return *_clock; }

    // Frame loop only.
    void BeginFrame();
    // Whole physics steps the accumulator holds; consumes them.
    int TakeFixedSteps();
    void SetInFixedStep(bool inFixedStep) { _inFixedStep = inFixedStep; }

private:
    std::shared_ptr<IClock> _clock;
    double _origin = 0;
    double _lastReal = 0;
    double _time = 0;
    double _unscaledTime = 0;
    double _accumulator = 0;
    float _deltaTime = 0;
    float _unscaledDeltaTime = 0;
    float _timeScale = 1;
    float _fixedDeltaTime = 0.02f;
    float _maximumDeltaTime = 1.0f / 3.0f;
    long _frameCount = 0;
    bool _inFixedStep = false;
};

}  // namespace engine
