#pragma once
// A countdown on scaled time, ticked from the frame hub's update phase: it does not advance
// while the time scale is 0. It first advances in the frame after Start().
#include "framework/time/TimerBase.h"

namespace CustomUpdate {

class Timer : public TimerBase {
public:
    explicit Timer(float time) : TimerBase(time) {}

    void Start() override;
    void Stop() override;
};

}  // namespace CustomUpdate
