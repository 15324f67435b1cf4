#pragma once
// A fresh runtime per test on a manual clock, with its log captured, and a frame driver:
// Frame(dt) advances real time by dt and runs one frame. The constructor runs one start-up
// frame, because the engine gives the first frame a delta of 0; after it every frame advances
// real time by dt and scaled time by dt * scale. Any error or exception line that a test does
// not claim with ExpectLog fails it.
#include "tests/support/RuntimeFixture.h"

class FrameFixture : public RuntimeFixture {
protected:
    FrameFixture() { runtime.RunFrame(); }

    void Frame(double dt = 0.125) { RuntimeFixture::Frame(dt); }
    void Frames(int count, double dt = 0.125) { RuntimeFixture::Frames(count, dt); }
    // Frames until `done` holds, at most `limit`; returns how many ran (limit + 1 when it never held).
    template <class Done>
    int FramesUntil(Done done, int limit, double dt = 0.125) {
        return RuntimeFixture::FramesUntil(done, limit, dt);
    }

    long FrameNumber() const { return runtime.GetTime().FrameCount(); }
    double RealNow() const { return runtime.GetTime().RealtimeSinceStartup(); }
    void SetTimeScale(float scale) { runtime.GetTime().SetTimeScale(scale); }
};
