/*
 * Runs one tween from waiting through playing to done, either step by step with Advance or at once
 * with Complete. Both go through Guarded, so an exception from user code is logged and ends the
 * tween. The state is checked again after each call to Startup or Apply, because the user code
 * inside may have killed or completed this same tween. Finish is the shared last step that runs
 * the completion callback.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/log/Log.h"

namespace engine {

namespace {

float SafeSeconds(float seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0) return seconds;
    LogError(std::string("Tween ") + what + " must be a finite number of at least 0, got " + std::to_string(seconds) + "; using 0");
    return 0;
}

// User getters, setters and callbacks run inside; one that throws must not take the frame down
// nor fail again every frame.
template <class Body>
bool Guarded(const char* operation, Body&& body) {
    try {
        body();
        return true;
    } catch (const std::exception& error) {
        LogException(std::string("Tween ") + operation + " failed: " + error.what());
    } catch (...) {
        LogException(std::string("Tween ") + operation + " failed");
    }
    return false;
}

}  // namespace

Tween::Tween(float duration) : _duration(SafeSeconds(duration, "duration")) {}

void Tween::SetDelay(float seconds) {
    const float delay = SafeSeconds(seconds, "delay");
    if (_state == State::Waiting) _delay = delay;
}

void Tween::SetEase(Ease ease) {
    if (!IsKnownEase(ease)) {
        LogError("Tween ease " + std::to_string(static_cast<int>(ease)) + " is not a known kind; using the default ease");
        ease = DefaultEase;
    }
    // Unset is resolved here, so _ease holds a concrete kind.
    _ease = ease == Ease::Unset ? DefaultEase : ease;
}

// Keeps the id, not the pointer, so TargetAlive can look the object up again after it may have
// been destroyed.
void Tween::SetTarget(const Object* target) { _target = target ? target->GetInstanceId() : ObjectId{}; }

bool Tween::TargetAlive() const {
    // A tween without a target never ends for this reason.
    if (!_target) return true;
    const Object* object = CurrentObjects().Resolve(_target);
    return object != nullptr && object->IsAlive();
}

bool Tween::IsActive() const { return _state != State::Done && TargetAlive(); }

void Tween::Kill() { _state = State::Done; }

void Tween::Advance(float seconds) {
    if (!Guarded("update", [&] { AdvanceUnguarded(seconds); })) Kill();
}

void Tween::Complete() {
    if (!Guarded("completion", [&] { CompleteUnguarded(); })) Kill();
}

void Tween::AdvanceUnguarded(float seconds) {
    if (_state == State::Done || _state == State::Completing) return;
    if (!TargetAlive()) {
        Kill();
        return;
    }
    if (_state == State::Waiting) {
        _delayElapsed += seconds;
        // With a delay of 0.5, 0.4 already elapsed and a step of 0.2, play starts with 0.1. A
        // delay of 0 passes even on a step of 0.
        if (_delayElapsed < _delay) return;
        // The part of this advance beyond the delay already counts as play.
        seconds = _delayElapsed - _delay;
        _state = State::Playing;
        Startup();
        if (_state != State::Playing) return;
    }
    _elapsed = std::min(_elapsed + seconds, _duration);
    const bool atEnd = _elapsed >= _duration;
    // At the end the ease is skipped, which also avoids dividing 0 by 0 for a tween of duration 0.
    Apply(atEnd ? 1.0f : EvaluateEase(_ease, _elapsed / _duration), atEnd);
    if (_state != State::Playing || !atEnd) return;
    Finish();
}

void Tween::CompleteUnguarded() {
    if (_state == State::Done || _state == State::Completing) return;
    if (!TargetAlive()) {
        Kill();
        return;
    }
    const bool started = _state != State::Waiting;
    // Set before any user code runs, so a getter or setter that calls Complete or Advance on this
    // tween returns at once instead of recursing.
    _state = State::Completing;
    // A tween still in its delay has not read its start value, so Startup runs first; the rest of
    // the delay is skipped.
    if (!started) {
        Startup();
        if (_state != State::Completing) return;
    }
    _elapsed = _duration;
    Apply(1.0f, true);
    if (_state != State::Completing) return;
    Finish();
}

void Tween::Finish() {
    // A setter that destroyed the target at once ends the tween without its callback.
    if (!TargetAlive()) {
        Kill();
        return;
    }
    // Done before the callback runs, so inside it IsActive is already false and a nested Complete
    // does nothing.
    _state = State::Done;
    // Moved out so the callback's captures are released when it returns.
    std::function<void()> callback = std::move(_onComplete);
    // A moved-from std::function has an unspecified state, so it is cleared explicitly.
    _onComplete = nullptr;
    if (callback) callback();
}

}  // namespace engine
