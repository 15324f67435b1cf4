#pragma once
// A tween of one value read through a getter and written through a setter, from the value the
// getter gives when playing begins to a fixed end value. Kinds of value join by overloading
// TweenLerp (float now; vectors later). The setter and getter run on the main thread inside
// the runner's pass or inside Complete; capture handles (engine::Ref), never raw pointers to
// objects that may die first.
#include <functional>
#include <utility>

#include "engine/tween/Tween.h"

namespace engine {

// Unclamped: overshooting eases go past the end value.
inline float TweenLerp(float from, float to, float position) { return from + (to - from) * position; }

template <class T>
class Tweener final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    // With `endIsStart` the end value is the start value read when playing begins: the value
    // holds still for the duration (the safe form of an unusable end value).
    Tweener(Getter getter, Setter setter, T endValue, float duration, bool endIsStart = false)
        : Tween(duration), _getter(std::move(getter)), _setter(std::move(setter)), _end(endValue), _endIsStart(endIsStart) {}

protected:
    void Startup() override {
        _start = _getter();
        if (_endIsStart) _end = _start;
    }
    void Apply(float position, bool atEnd) override { _setter(atEnd ? _end : TweenLerp(_start, _end, position)); }

private:
    Getter _getter;
    Setter _setter;
    T _start{};
    T _end;
    bool _endIsStart;
};

}  // namespace engine
