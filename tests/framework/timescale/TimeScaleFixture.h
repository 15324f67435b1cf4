#pragma once
// A fresh runtime on a manual clock with one start-up frame already run (the engine gives the
// first frame a delta of 0), so every later Frame(dt) advances real time by dt.
#include "engine/core/Runtime.h"
#include "tests/support/RuntimeFixture.h"

class TimeScaleFixture : public RuntimeFixture {
protected:
    TimeScaleFixture() { runtime.RunFrame(); }

    engine::Time& EngineTime() { return runtime.GetTime(); }
};
