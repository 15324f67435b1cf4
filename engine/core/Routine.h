#pragma once
// Frame-stepped routines: coroutines hosted by a component and resumed by the Scheduler.
// - Start runs the first step synchronously, inside the call.
// - A routine stops when its host is deactivated or destroyed (disabling the host component
//   does not stop it). Stop on an empty or stale handle does nothing.
// - Waits: NextFrame (the next frame's routine phase), WaitForSeconds (scaled, frozen at scale
//   0), WaitForSecondsRealtime, WaitForEndOfFrame, WaitForFixedUpdate (after the next physics
//   step), WaitUntil (polled once per routine phase), a Task, another routine's end.
// - Within a phase, routines resume in start order. A throw ends that routine only (logged).
// - Build a condition whose lambda owns captures outside the co_await expression
//   (`auto ready = [state] {...}; co_await WaitUntil{ready};`): g++ 12 mishandles such
//   temporaries inside co_await.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>

#include "engine/core/Task.h"

namespace engine {

class Component;

struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

struct NextFrame {};
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};
struct WaitUntil {
    WaitUntil() = default;
    // A constructor (not aggregate initialisation): g++ 12 destroys an aggregate temporary
    // built inside a co_await expression twice.
    WaitUntil(std::function<bool()> condition) : condition(std::move(condition)) {}
    std::function<bool()> condition;
};
struct WaitRoutine {
    RoutineHandle routine;
};
struct WaitTask {
    std::shared_ptr<detail::TaskStateBase> state;
};

using RoutineWait = std::variant<std::monostate, NextFrame, WaitForSeconds, WaitForSecondsRealtime, WaitForEndOfFrame,
                                 WaitForFixedUpdate, WaitUntil, WaitRoutine, WaitTask>;

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        double waitStart = 0;  // scaled or real seconds, by wait kind
        long waitFrame = 0;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() { error = std::current_exception(); }

        template <class W>
        struct WaitAwaiter {
            promise_type& promise;
            W wait;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>);
            void await_resume() const noexcept {}
        };
        WaitAwaiter<NextFrame> await_transform(NextFrame wait) { return {*this, wait}; }
        WaitAwaiter<WaitForSeconds> await_transform(WaitForSeconds wait) { return {*this, wait}; }
        WaitAwaiter<WaitForSecondsRealtime> await_transform(WaitForSecondsRealtime wait) { return {*this, wait}; }
        WaitAwaiter<WaitForEndOfFrame> await_transform(WaitForEndOfFrame wait) { return {*this, wait}; }
        WaitAwaiter<WaitForFixedUpdate> await_transform(WaitForFixedUpdate wait) { return {*this, wait}; }
        WaitAwaiter<WaitUntil> await_transform(const WaitUntil& wait) { return {*this, wait}; }
        WaitAwaiter<WaitRoutine> await_transform(RoutineHandle routine) { return {*this, WaitRoutine{routine}}; }
        template <class T>
        WaitAwaiter<WaitTask> await_transform(const Task<T>& task) {
            return {*this, WaitTask{task.State()}};
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _frame(std::exchange(other._frame, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_frame) _frame.destroy();
            _frame = std::exchange(other._frame, {});
        }
        return *this;
    }
    ~Routine() {
        if (_frame) _frame.destroy();
    }
    bool IsValid() const { return static_cast<bool>(_frame); }
    std::coroutine_handle<promise_type> Release() { return std::exchange(_frame, {}); }

private:
    explicit Routine(std::coroutine_handle<promise_type> frame) : _frame(frame) {}
    std::coroutine_handle<promise_type> _frame;
};

// Records the wait and the clock it started on; defined in Scheduler.cpp.
void BeginRoutineWait(Routine::promise_type& promise, RoutineWait wait);

template <class W>
void Routine::promise_type::WaitAwaiter<W>::await_suspend(std::coroutine_handle<>) {
    BeginRoutineWait(promise, RoutineWait(std::move(wait)));
}

}  // namespace engine
