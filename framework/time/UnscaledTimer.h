#pragma once
// A countdown on real time, ticked from the updater's real-time routine: it advances whatever
// the time scale. It first advances in the frame after Start().
#include "framework/time/TimerBase.h"

namespace CustomUpdate {

class UnscaledTimer : public TimerBase {
public:
    explicit UnscaledTimer(float time) : TimerBase(time) {}

    void Start() override;
    void Stop() override;
};

}  // namespace CustomUpdate
