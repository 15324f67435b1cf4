#pragma once
// Shared by the core suites: a fresh runtime on a manual clock with its log captured, and a
// probe component that writes every hook it receives into a per-runtime journal, so a test
// reads the order of events as one list. A test states exactly which error and exception
// lines it expects; anything else fails it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "tests/support/LogCheck.h"

namespace engine::coretest {

// Lives in the runtime, so hooks that run inside AddComponent can already reach it.
struct Journal {
    std::vector<std::string> lines;
    // Called after each recorded hook; tests inject behaviour here ("b" destroys itself in Update).
    std::function<void(class Probe&, std::string_view hook)> react;

    void Add(std::string line) { lines.push_back(std::move(line)); }
    // The lines that start with `prefix`, in order.
    std::vector<std::string> With(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const auto& line : lines)
            if (line.starts_with(prefix)) out.push_back(line);
        return out;
    }
    int CountOf(std::string_view line) const {
        int count = 0;
        for (const auto& l : lines) count += l == line ? 1 : 0;
        return count;
    }
    // Position of the first occurrence, or -1.
    int IndexOf(std::string_view line) const {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == line) return static_cast<int>(i);
        return -1;
    }
};

// Spelled out: a designated initialiser that names only the clock trips -Wmissing-field-initializers.
inline RuntimeOptions WithClock(std::shared_ptr<IClock> clock) {
    RuntimeOptions options;
    options.clock = std::move(clock);
    return options;
}

inline Journal& TheJournal() { return Runtime::Current().Service<Journal>(); }

class Probe : public Behaviour {
    ENGINE_CLASS(Probe, Behaviour)

public:
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void OnDisable() override { Record("OnDisable"); }
    void Start() override { Record("Start"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void OnDestroy() override { Record("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Record(paused ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool focused) override { Record(focused ? "Focus" : "Blur"); }
    void OnApplicationQuit() override { Record("Quit"); }

private:
    void Record(std::string_view hook) {
        Journal& journal = TheJournal();
        journal.Add(GetName() + "." + std::string(hook));
        if (journal.react) journal.react(*this, hook);
    }
};

// Runs ahead of ordinary components in every phase (a frame hub does this).
class EarlyProbe : public Probe {
    ENGINE_CLASS(EarlyProbe, Probe)

public:
    int ExecutionOrder() const override { return -100; }
};

class CoreTest : public ::testing::Test {
protected:
    CoreTest() { runtime.GetLog().AddSink(log); }

    void TearDown() override { _logCheck.FailOnUnclaimedErrors(); }

    // Checks that exactly `count` lines of `level` arrived since the last check, each holding
    // `fragment`, then forgets the log.
    void ExpectLog(LogLevel level, int count, std::string_view fragment = {}) { _logCheck.Expect(level, count, fragment); }

    // Advances the real clock by `dt` and runs one frame.
    void Frame(double dt = 0.02) {
        clock->Advance(dt);
        runtime.RunFrame();
    }
    void Frames(int count, double dt = 0.02) {
        for (int i = 0; i < count; ++i) Frame(dt);
    }

    Journal& journal() { return runtime.Service<Journal>(); }

    // A new active object at the root of the active scene with one probe.
    Probe* MakeProbe(const std::string& name) { return GameObject::Create(name)->AddComponent<Probe>(); }

private:
    LogCheck _logCheck;

protected:
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Runtime runtime{WithClock(clock)};
    std::shared_ptr<LogCapture> log = _logCheck.Capture();
};

}  // namespace engine::coretest
