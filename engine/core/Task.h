#pragma once
// Main-thread tasks: C++20 coroutines that start at once (the first part runs inside the call)
// and complete once, with a value or a failure. Rules:
// - Awaiting a task that is already complete continues inline, inside the awaiting call.
// - When a task or a TaskCompletionSource completes, its waiters are posted to the main-thread
//   queue and resume in the routine phase of a later frame, never inside the completing call.
// - Every awaiter, and Result() afterwards, reads the same value (a copy; a move-only value
//   goes to its first awaiter).
// - A failure that nobody awaited is logged as an exception when the last reference goes.
// - Suspended task frames left at runtime teardown are destroyed by the runtime.
// - Tasks run on the main thread. Only a TaskCompletionSource may be completed from a worker:
//   the completion is handed to the main-thread queue and carried out there.
#include <atomic>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/MainThreadQueue.h"

namespace engine {

namespace detail {

struct TaskStateBase {
    bool done = false;
    bool observed = false;
    // Taken by the first completion of a source, on whichever thread it is called.
    std::atomic<bool> claimed = false;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;

    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    ~TaskStateBase();
    // Marks done and posts the waiters.
    void Finish();
};

template <class T>
struct TaskState : TaskStateBase {
    std::optional<T> value;
};
template <>
struct TaskState<void> : TaskStateBase {};

// Frames are registered so that the runtime can destroy those still suspended at teardown.
void RegisterTaskFrame(std::coroutine_handle<> frame);
void UnregisterTaskFrame(std::coroutine_handle<> frame);
void PostToMainThread(std::coroutine_handle<> frame);
// The current runtime's queue, or an empty poster while none exists.
MainThreadPoster CurrentMainThreadPoster();

}  // namespace detail

template <class T = void>
class Task;

namespace detail {

template <class T>
struct TaskPromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception() {
        state->error = std::current_exception();
        state->Finish();
    }
};

template <class T>
struct TaskPromise : TaskPromiseBase<T> {
    TaskPromise() { RegisterTaskFrame(std::coroutine_handle<TaskPromise>::from_promise(*this)); }
    ~TaskPromise() { UnregisterTaskFrame(std::coroutine_handle<TaskPromise>::from_promise(*this)); }
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& value) {
        this->state->value.emplace(std::forward<U>(value));
        this->state->Finish();
    }
};

template <>
struct TaskPromise<void> : TaskPromiseBase<void> {
    TaskPromise() { RegisterTaskFrame(std::coroutine_handle<TaskPromise>::from_promise(*this)); }
    ~TaskPromise() { UnregisterTaskFrame(std::coroutine_handle<TaskPromise>::from_promise(*this)); }
    Task<void> get_return_object();
    void return_void() { state->Finish(); }
};

}  // namespace detail

template <class T>
class Task {
public:
    using promise_type = detail::TaskPromise<T>;

    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : _state(std::move(state)) {}

    // An empty task (default-constructed) counts as complete: awaiting it continues inline.
    bool IsValid() const { return _state != nullptr; }
    bool IsCompleted() const { return !_state || _state->done; }
    bool IsFaulted() const { return _state && _state->error != nullptr; }
    std::exception_ptr Error() const {
        if (!_state) return nullptr;
        _state->observed = true;
        return _state->error;
    }
    // The value of a completed, successful task (a default value otherwise).
    template <class U = T>
        requires(!std::is_void_v<U>)
    U Result() const {
        if (_state) _state->observed = true;
        return (_state && _state->value) ? *_state->value : U{};
    }

    bool await_ready() const noexcept { return IsCompleted(); }
    void await_suspend(std::coroutine_handle<> waiter) const { _state->waiters.push_back(waiter); }
    T await_resume() const {
        if (!_state) {
            if constexpr (std::is_void_v<T>) return;
            else return T{};
        }
        _state->observed = true;
        if (_state->error) std::rethrow_exception(_state->error);
        if constexpr (!std::is_void_v<T>) {
            if (!_state->value) return T{};
            if constexpr (std::is_copy_constructible_v<T>) return *_state->value;
            else return std::move(*_state->value);
        }
    }

    const std::shared_ptr<detail::TaskState<T>>& State() const { return _state; }

private:
    std::shared_ptr<detail::TaskState<T>> _state;
};

template <class T>
Task<T> FromResult(T value) {
    auto state = std::make_shared<detail::TaskState<T>>();
    state->value.emplace(std::move(value));
    state->done = true;
    return Task<T>(std::move(state));
}

// A task that is already complete.
inline Task<void> CompletedTask() {
    auto state = std::make_shared<detail::TaskState<void>>();
    state->done = true;
    return Task<void>(std::move(state));
}

template <class T>
Task<T> detail::TaskPromise<T>::get_return_object() {
    return Task<T>(this->state);
}
inline Task<void> detail::TaskPromise<void>::get_return_object() {
    return Task<void>(this->state);
}

// A completion signal set once from the outside, from the main thread or a worker. The first
// completion wins (SetResult and SetException answer false afterwards, on any thread). Set on
// the main thread, the task is complete at once; set on a worker, it completes in the main
// thread's next drain of its queue (or never, once the runtime is going away).
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : _state(std::make_shared<detail::TaskState<T>>()), _poster(detail::CurrentMainThreadPoster()) {}
    Task<T> GetTask() const { return Task<T>(_state); }
    // True once a completion was accepted, even while a worker's is still on its way.
    bool IsSet() const { return _state->claimed.load(std::memory_order_acquire); }
    template <class U = T>
    bool SetResult(U&& value) requires(!std::is_void_v<T>) {
        if (!Claim()) return false;
        if (_poster.IsMainThread()) {
            _state->value.emplace(std::forward<U>(value));
            _state->Finish();
            return true;
        }
        // std::function wants a copyable closure; the value may be move-only.
        auto carried = std::make_shared<T>(std::forward<U>(value));
        Complete([carried](detail::TaskState<T>& state) { state.value.emplace(std::move(*carried)); });
        return true;
    }
    bool SetResult() requires std::is_void_v<T> {
        if (!Claim()) return false;
        Complete([](detail::TaskState<T>&) {});
        return true;
    }
    bool SetException(std::exception_ptr error) {
        if (!Claim()) return false;
        Complete([error](detail::TaskState<T>& state) { state.error = error; });
        return true;
    }

private:
    bool Claim() { return !_state->claimed.exchange(true, std::memory_order_acq_rel); }
    template <class Fill>
    void Complete(Fill fill) {
        if (_poster.IsMainThread()) {
            fill(*_state);
            _state->Finish();
            return;
        }
        _poster.Post([state = _state, fill] {
            fill(*state);
            state->Finish();
        });
    }

    std::shared_ptr<detail::TaskState<T>> _state;
    MainThreadPoster _poster;
};

// Resumes in the routine phase of the next frame.
struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> frame) const { detail::PostToMainThread(frame); }
    void await_resume() const noexcept {}
};
inline NextFrameAwaiter YieldFrame() { return {}; }

// Resumes in the first routine phase at least `milliseconds` of real time later.
struct DelayAwaiter {
    double seconds;
    bool await_ready() const noexcept { return seconds <= 0; }
    void await_suspend(std::coroutine_handle<> frame) const;
    void await_resume() const noexcept {}
};
inline DelayAwaiter Delay(int milliseconds) { return DelayAwaiter{milliseconds / 1000.0}; }

}  // namespace engine
