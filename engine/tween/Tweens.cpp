/*
 * Checks the caller's functions and end value, builds a float tween and hands it to the current
 * runner, which owns it.
 */
#include "engine/tween/Tweens.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/log/Log.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweener.h"

namespace engine {

TweenHandle Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
    if (!getter || !setter) {
        LogError(std::string("Tweens.To: the tween has no ") + (getter ? "setter" : "getter") + "; nothing is tweened");
        return {};
    }
    const bool endUsable = std::isfinite(endValue);
    if (!endUsable) LogError("Tweens.To: the end value " + std::to_string(endValue) + " is not finite; the value is kept as it is");
    // The 0 for an unusable end value is never written: the last argument makes Startup replace it
    // with the start value.
    auto tween = std::make_shared<Tweener<float>>(std::move(getter), std::move(setter), endUsable ? endValue : 0.0f, duration, !endUsable);
    return TweenRunner::Current().Add(std::move(tween));
}

}  // namespace engine
