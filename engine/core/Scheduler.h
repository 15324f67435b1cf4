#pragma once
// Runs frame-stepped routines (see Routine.h) and timed task delays. Owned by the runtime;
// the frame loop calls the three Resume* passes at their fixed places.
#include <coroutine>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;

class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // Runs the first step at once. Returns an empty handle when the routine already ended in
    // that step, when the routine is empty, or when the host cannot run routines.
    RoutineHandle Start(Component* host, Routine routine);
    void Stop(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;
    void StopAllHostedBy(const Component* host);
    std::size_t RunningCount() const;

    void ResumeRoutinePhase();
    void ResumeAfterFixedStep();
    void ResumeEndOfFrame();

    void AddDelay(double realDeadline, std::coroutine_handle<> frame);
    // Destroys every suspended routine frame (runtime teardown).
    void Clear();

private:
    enum class Phase { Routine, Fixed, EndOfFrame };
    struct Entry {
        std::uint64_t id;
        ObjectId host;
        std::coroutine_handle<Routine::promise_type> frame;
        bool stopped = false;
        bool running = false;
    };
    struct Delay {
        double deadline;
        std::coroutine_handle<> frame;
    };

    void ResumePass(Phase phase);
    bool IsReady(Entry& entry, Phase phase);
    // Resumes the entry at `index` one step; returns false when the routine has ended.
    bool Step(std::size_t index);
    void Finish(Entry& entry);
    Entry* FindEntry(std::uint64_t id);
    const Entry* FindEntry(std::uint64_t id) const;
    void Compact();

    std::vector<Entry> _entries;
    std::vector<Delay> _delays;
    std::uint64_t _nextId = 0;
    int _passDepth = 0;
};

}  // namespace engine
