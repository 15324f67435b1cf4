#pragma once
// A countdown that can be started, paused, resumed and stopped. OnComplete is one-shot (its
// handlers are cleared right after it is raised); OnTick keeps its handlers and carries the
// delta of each tick, not the elapsed total.
#include "engine/core/Event.h"

namespace CustomUpdate {

class ITimer {
public:
    virtual ~ITimer() = default;

    engine::Event<> OnComplete;
    engine::Event<float> OnTick;

    virtual void Start() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Stop() = 0;
};

}  // namespace CustomUpdate
