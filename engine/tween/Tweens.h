#pragma once
// Making tweens: the library's entry point. A new tween runs on scaled time with DefaultEase,
// no delay and no target; set options through the returned handle right away. The tween first
// advances in the runner's next pass (see TweenRunner.h). Main thread only.
#include <functional>

#include "engine/tween/TweenHandle.h"

namespace engine {

class Tweens {
public:
    // From the getter's value when playing begins to `endValue` over `duration` seconds.
    // Without a getter or a setter nothing is made (an error line, an empty handle); a
    // non-finite end value is reported and the value holds still for the duration.
    static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
};

}  // namespace engine
