#pragma once
// Owns the live tweens of one runtime and advances each once per frame at the AfterUpdate
// place (after the components' Update): scaled tweens by the scaled frame delta, so they
// stand still at time scale 0, real-time tweens by the real frame delta. Tweens advance in the
// order they were made, so of two tweens on one value the later one writes last. A tween made
// during a pass (by a callback) first advances in the next pass; one made in the frame of a
// pass gets no time from it, since that frame's delta passed before it existed. Ended tweens
// are dropped after each pass. Main thread only.
#include <memory>
#include <vector>

#include "engine/tween/TweenHandle.h"

namespace engine {

class Tween;

class TweenRunner {
public:
    // Hooks into the current runtime's frame; made once per runtime through Current().
    TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    static TweenRunner& Current();

    TweenHandle Add(std::shared_ptr<Tween> tween);

private:
    struct Entry {
        std::shared_ptr<Tween> tween;
        long createdFrame;
    };

    void Update();

    std::vector<Entry> _tweens;
};

}  // namespace engine
