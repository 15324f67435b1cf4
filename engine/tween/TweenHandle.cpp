/*
 * Forwards each call to the tween if its weak reference can still be locked, holding a shared
 * reference until the call ends. Option setters return the handle itself, even when the tween is
 * gone, so chains keep working.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/tween/Tween.h"

namespace engine {

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto tween = _tween.lock()) tween->SetEase(ease);
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto tween = _tween.lock()) tween->SetDelay(seconds);
    return *this;
}

TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) {
    if (auto tween = _tween.lock()) tween->SetIgnoreTimeScale(ignore);
    return *this;
}

TweenHandle& TweenHandle::SetTarget(const Object* target) {
    if (auto tween = _tween.lock()) tween->SetTarget(target);
    return *this;
}

// A second call replaces the earlier callback.
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto tween = _tween.lock()) tween->SetOnComplete(std::move(callback));
    return *this;
}

// Both tests are needed: an ended tween can still be locked until the runner drops it.
bool TweenHandle::IsActive() const {
    const auto tween = _tween.lock();
    return tween != nullptr && tween->IsActive();
}

void TweenHandle::Complete() {
    // Held for the call: the completion callback may drop the last other reference.
    if (auto tween = _tween.lock()) tween->Complete();
}

void TweenHandle::Kill() {
    if (auto tween = _tween.lock()) tween->Kill();
}

}  // namespace engine
