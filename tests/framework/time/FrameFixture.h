#pragma once
// A fresh runtime per test on a manual clock, with its log captured, and a frame driver:
// Frame(dt) advances real time by dt and runs one frame. The constructor runs one start-up
// frame, because the engine gives the first frame a delta of 0; after it every frame advances
// real time by dt and scaled time by dt * scale. Any error or exception line that a test does
// not claim with ExpectLog fails it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

class FrameFixture : public ::testing::Test {
protected:
    FrameFixture() {
        runtime.GetLog().AddSink(log);
        runtime.RunFrame();
    }

    void TearDown() override {
        for (const auto& entry : log->Entries())
            if (entry.level == engine::LogLevel::Error || entry.level == engine::LogLevel::Exception)
                ADD_FAILURE() << "unexpected log line: " << engine::LogLevelName(entry.level) << ": " << entry.text;
    }

    // Exactly `count` lines of `level` since the last check, each holding `fragment`; then
    // forgets the log.
    void ExpectLog(engine::LogLevel level, int count, std::string_view fragment = {}) {
        EXPECT_EQ(log->Count(level, fragment), count) << engine::LogLevelName(level) << " lines with '" << fragment << "'";
        EXPECT_EQ(log->Count(level), count);
        if (log->Count(level) != count)
            for (const auto& entry : log->Entries()) ADD_FAILURE() << "logged: " << entry.text;
        log->Clear();
    }

    void Frame(double dt = 0.125) {
        clock->Advance(dt);
        runtime.RunFrame();
    }
    void Frames(int count, double dt = 0.125) {
        for (int i = 0; i < count; ++i) Frame(dt);
    }
    // Frames until `done` holds, at most `limit`; returns how many ran (limit + 1 when it never held).
    template <class Done>
    int FramesUntil(Done done, int limit, double dt = 0.125) {
        for (int i = 1; i <= limit; ++i) {
            Frame(dt);
            if (done()) return i;
        }
        return limit + 1;
    }

    long FrameNumber() const { return runtime.GetTime().FrameCount(); }
    double RealNow() const { return runtime.GetTime().RealtimeSinceStartup(); }
    void SetTimeScale(float scale) { runtime.GetTime().SetTimeScale(scale); }

    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Runtime runtime{engine::RuntimeOptions{.clock = clock}};
    std::shared_ptr<engine::LogCapture> log = std::make_shared<engine::LogCapture>();
};
