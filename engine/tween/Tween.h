#pragma once
// One tween: its clock, delay, ease, target and completion. Tweens are owned by the runtime's
// TweenRunner and reached through TweenHandle; subclasses say what is tweened (Startup reads
// the start values, Apply writes one position). Rules:
// - Time counts from the start of the frame in which the tween was made. The delay passes on
//   the tween's own clock; the start values are read when playing begins (the first advance
//   past the delay), not when the tween is made. A tween of duration 0 ends at that advance.
// - Complete applies the end value through the setter, then runs the completion callback.
// - A tween whose target object is destroyed ends without callbacks before its next advance.
// - Kill only marks the tween as done: callbacks are released when the runner drops it, so a
//   setter or callback may kill or complete its own tween. A user callback that throws is
//   logged and kills the tween.
#include <functional>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class Tween {
public:
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween() = default;

    // Seconds of this tween's clock.
    void Advance(float seconds);
    void Complete();
    void Kill();
    // False once completed or killed, or once the target object is gone.
    bool IsActive() const;

    // Seconds; negative or non-finite values are reported and read as 0. Ignored once playing.
    void SetDelay(float seconds);
    // Unknown kinds are reported and read as DefaultEase.
    void SetEase(Ease ease);
    // Real time instead of scaled time.
    void SetIgnoreTimeScale(bool ignore) { _ignoreTimeScale = ignore; }
    // Null clears the target.
    void SetTarget(const Object* target);
    void SetOnComplete(std::function<void()> callback) { _onComplete = std::move(callback); }

    bool IgnoresTimeScale() const { return _ignoreTimeScale; }
    float Duration() const { return _duration; }
    float Delay() const { return _delay; }
    Ease GetEase() const { return _ease; }

protected:
    // Seconds; negative or non-finite values are reported and read as 0.
    explicit Tween(float duration);

    virtual void Startup() = 0;
    // `position` is the eased position, 0 at the start and 1 at the end (overshooting eases go
    // beyond); `atEnd` asks for the end value exactly.
    virtual void Apply(float position, bool atEnd) = 0;

private:
    enum class State { Waiting, Playing, Completing, Done };

    void AdvanceUnguarded(float seconds);
    void CompleteUnguarded();
    void Finish();
    bool TargetAlive() const;

    std::function<void()> _onComplete;
    ObjectId _target;
    float _duration = 0;
    float _delay = 0;
    float _delayElapsed = 0;
    float _elapsed = 0;
    Ease _ease = DefaultEase;
    State _state = State::Waiting;
    bool _ignoreTimeScale = false;
};

}  // namespace engine
