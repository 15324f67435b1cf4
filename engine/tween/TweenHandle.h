#pragma once
// The caller's handle on a tween: options, completion, kill and the is-active query. It does
// not keep the tween alive; once the runner has dropped the tween, or for an empty handle,
// every call does nothing and IsActive() is false. Options are meant to be set right after
// the tween is made, before its first advance (a delay set later is ignored).
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace engine {

class Object;
class Tween;

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<Tween> tween) : _tween(std::move(tween)) {}

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    // Real time instead of the default scaled time.
    TweenHandle& SetIgnoreTimeScale(bool ignore = true);
    // The tween ends without callbacks once `target` is destroyed.
    TweenHandle& SetTarget(const Object* target);
    // Runs once, after the end value was applied (by the last advance or by Complete).
    TweenHandle& OnComplete(std::function<void()> callback);

    bool IsActive() const;
    // The end value through the setter, then the completion callback; nothing for a tween
    // that is no longer active.
    void Complete();
    // Ends the tween where it is, without callbacks.
    void Kill();

private:
    std::weak_ptr<Tween> _tween;
};

}  // namespace engine
