#pragma once
// A fresh runtime on a manual clock with one start-up frame already run (the engine gives the
// first frame a delta of 0), and one tweened float whose every write is recorded.
#include <functional>
#include <string>
#include <vector>

#include "engine/tween/Tweens.h"
#include "tests/support/RuntimeFixture.h"

class TweenFixture : public RuntimeFixture {
protected:
    TweenFixture() { runtime.RunFrame(); }

    // A tween of `value` from its value when playing begins to `end`.
    engine::TweenHandle TweenValue(float end, float duration) {
        return engine::Tweens::To([this] { return value; },
                                  [this](float v) {
                                      value = v;
                                      writes.push_back(v);
                                  },
                                  end, duration);
    }
    // A completion callback that records how many writes preceded it.
    std::function<void()> CountCompletion() {
        return [this] {
            ++completions;
            writesAtCompletion = static_cast<int>(writes.size());
        };
    }

    float value = 0;
    std::vector<float> writes;
    int completions = 0;
    int writesAtCompletion = -1;
};
