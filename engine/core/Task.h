#pragma once
// Main-thread tasks: C++20 coroutines that start at once (the first part runs inside the call)
// and complete once, with a value or a failure. Rules:
// - Awaiting a task that is already complete continues inline, inside the awaiting call.
// - When a task or a TaskCompletionSource completes, its waiters are posted to the main-thread
//   queue and resume in the routine phase of a later frame, never inside the completing call.
// - A failure that nobody awaited is logged as an exception when the last reference goes.
// - Suspended task frames left at runtime teardown are destroyed by the runtime.
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

namespace detail {

struct TaskStateBase {
    bool done = false;
    bool observed = false;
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
        if constexpr (!std::is_void_v<T>) return _state->value ? std::move(*_state->value) : T{};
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

// A completion signal set once from the outside.
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : _state(std::make_shared<detail::TaskState<T>>()) {}
    Task<T> GetTask() const { return Task<T>(_state); }
    bool IsSet() const { return _state->done; }
    // Returns false (and changes nothing) when already set.
    template <class U = T>
    bool SetResult(U&& value) requires(!std::is_void_v<T>) {
        if (_state->done) return false;
        _state->value.emplace(std::forward<U>(value));
        _state->Finish();
        return true;
    }
    bool SetResult() requires std::is_void_v<T> {
        if (_state->done) return false;
        _state->Finish();
        return true;
    }
    bool SetException(std::exception_ptr error) {
        if (_state->done) return false;
        _state->error = std::move(error);
        _state->Finish();
        return true;
    }

private:
    std::shared_ptr<detail::TaskState<T>> _state;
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
