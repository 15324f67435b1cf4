/*
 * Wraps each callback in a small coroutine that performs one kind of wait and then calls Run. The
 * public methods build that coroutine and pass it to Launch, which starts it on the runtime's
 * scheduler with this object as host. Delays given as seconds go through SafeDelay first. The late
 * queue is separate: ExecuteBeforeLateUpdate stores plain callbacks and LateUpdate drains them
 * without any coroutine.
 */
#include "framework/time/DelayManager.h"

#include <cmath>
#include <exception>
#include <string>
#include <utility>
#include <variant>

#include "engine/log/Log.h"
#include "engine/core/Runtime.h"

ENGINE_REGISTER(DelayManager);

namespace {

using Callback = DelayManager::Callback;

// An empty callback is allowed and makes the call a pure wait; invoking an empty std::function
// would throw.
void Run(const Callback& callback) {
    if (callback) callback();
}

// A NaN delay would never be reached and the wait would hang for good.
float SafeDelay(float seconds, const char* operation) {
    // Only NaN is replaced; negative and infinite delays pass through unchanged.
    if (!std::isnan(seconds)) return seconds;
    engine::LogError(std::string("DelayManager.") + operation + ": the delay is not a number; waiting 0 seconds");
    return 0;
}

// Every routine takes its arguments by value: the frame outlives the caller's stack.
engine::Routine FramesRoutine(int framesCount, Callback callback) {
    // Each pass suspends once, so 3 resumes in the third frame's step. With 0 or less the loop
    // never suspends and the callback runs as soon as the coroutine starts.
    for (int i = 0; i < framesCount; ++i) co_await engine::NextFrame{};
    Run(callback);
}

engine::Routine SecondsRoutine(float seconds, Callback callback) {
    co_await engine::WaitForSeconds{seconds};
    Run(callback);
}

engine::Routine RealSecondsRoutine(float seconds, Callback callback) {
    co_await engine::WaitForSecondsRealtime{seconds};
    Run(callback);
}

engine::Routine EndOfFrameRoutine(Callback callback) {
    co_await engine::WaitForEndOfFrame{};
    Run(callback);
}

engine::Routine InstructionRoutine(engine::RoutineWait wait, Callback callback) {
    // The get_if pointers refer to the wait parameter, which lives in the coroutine frame and so
    // stays valid across the suspension.
    if (auto* seconds = std::get_if<engine::WaitForSeconds>(&wait)) {
        co_await *seconds;
    } else if (auto* realSeconds = std::get_if<engine::WaitForSecondsRealtime>(&wait)) {
        co_await *realSeconds;
    } else if (std::holds_alternative<engine::WaitForEndOfFrame>(wait)) {
        co_await engine::WaitForEndOfFrame{};
    } else if (std::holds_alternative<engine::WaitForFixedUpdate>(wait)) {
        co_await engine::WaitForFixedUpdate{};
    } else if (auto* until = std::get_if<engine::WaitUntil>(&wait)) {
        const engine::WaitUntil condition = std::move(*until);
        co_await condition;
    } else if (auto* other = std::get_if<engine::WaitRoutine>(&wait)) {
        co_await other->routine;
    } else if (auto* task = std::get_if<engine::WaitTask>(&wait)) {
        // Polled rather than awaited: the routine holds only the task's state, not the task.
        auto ready = [state = task->state] { return state == nullptr || state->done; };
        // A task without state counts as done, so the wait ends instead of polling for good.
        co_await engine::WaitUntil{ready};
    } else {
        // No instruction at all: the next frame, as a bare yield.
        co_await engine::NextFrame{};
    }
    Run(callback);
}

engine::Routine ConditionRoutine(std::function<bool()> condition, Callback callback) {
    // The WaitUntil temporary stays in the coroutine frame until the await finishes, so the moved
    // condition is alive for each poll.
    co_await engine::WaitUntil{std::move(condition)};
    Run(callback);
}

engine::Routine WaitAllRoutine(std::vector<engine::RoutineHandle> handles, Callback callback) {
    // The first wait always suspends, so the callback never runs inside WaitAll itself; after
    // that, routines that have already ended are passed without waiting another frame.
    bool waited = false;
    // Waiting in sequence still lasts about as long as the slowest routine: with 3 s and 1 s, the
    // second has ended when the first await returns and is skipped, so the total is about 3 s, not
    // 4.
    for (engine::RoutineHandle handle : handles) {
        if (waited && !engine::Runtime::Current().Routines().IsRunning(handle)) continue;
        waited = true;
        co_await handle;
    }
    Run(callback);
}

}  // namespace

engine::RoutineHandle DelayManager::Launch(engine::Routine routine) {
    return engine::Runtime::Current().Routines().Start(this, std::move(routine));
}

engine::RoutineHandle DelayManager::ExecuteInOneFrame(Callback callback) {
    return Launch(FramesRoutine(1, std::move(callback)));
}

engine::RoutineHandle DelayManager::ExecuteInNFrames(int framesCount, Callback callback) {
    return Launch(FramesRoutine(framesCount, std::move(callback)));
}

engine::RoutineHandle DelayManager::ExecuteInTime(float timeDelay, Callback callback) {
    return Launch(SecondsRoutine(SafeDelay(timeDelay, "ExecuteInTime"), std::move(callback)));
}

engine::RoutineHandle DelayManager::ExecuteInTimeUnscaled(float timeDelay, Callback callback) {
    return Launch(RealSecondsRoutine(SafeDelay(timeDelay, "ExecuteInTimeUnscaled"), std::move(callback)));
}

engine::RoutineHandle DelayManager::ExecuteInTime(TimeUpdateType updateType, float time, Callback callback) {
    if (updateType == TimeUpdateType::Unscaled) return ExecuteInTimeUnscaled(time, std::move(callback));
    return ExecuteInTime(time, std::move(callback));
}

engine::RoutineHandle DelayManager::ExecuteInEndOnFrame(Callback callback) {
    return Launch(EndOfFrameRoutine(std::move(callback)));
}

engine::RoutineHandle DelayManager::ExecuteRoutine(engine::Routine routine) { return Launch(std::move(routine)); }

// Returns no handle, so the caller cannot cancel this wait through StopExecuter; the same holds
// for ExecuteCustomRoutine and WaitAll.
void DelayManager::ExecuteRoutine(engine::RoutineWait routine, Callback callback) {
    // The delay is corrected in place, before the variant is moved into the coroutine. Waits that
    // carry no seconds pass through untouched.
    if (auto* seconds = std::get_if<engine::WaitForSeconds>(&routine))
        seconds->seconds = SafeDelay(seconds->seconds, "ExecuteRoutine");
    if (auto* realSeconds = std::get_if<engine::WaitForSecondsRealtime>(&routine))
        realSeconds->seconds = SafeDelay(realSeconds->seconds, "ExecuteRoutine");
    Launch(InstructionRoutine(std::move(routine), std::move(callback)));
}

void DelayManager::ExecuteCustomRoutine(std::function<bool()> routine, Callback callback) {
    Launch(ConditionRoutine(std::move(routine), std::move(callback)));
}

void DelayManager::WaitAll(std::vector<engine::RoutineHandle> handles, Callback callback) {
    if (handles.empty()) {
        Run(callback);
        return;
    }
    Launch(WaitAllRoutine(std::move(handles), std::move(callback)));
}

void DelayManager::StopExecuter(engine::RoutineHandle handle) {
    if (!handle) return;
    engine::Runtime::Current().Routines().Stop(handle);
}

// Queued callbacks have no handle, so an entry cannot be withdrawn once it is added.
void DelayManager::ExecuteBeforeLateUpdate(Callback callback) { _beforeLateUpdateCallbacks.push_back(std::move(callback)); }

void DelayManager::LateUpdate() {
    if (_beforeLateUpdateCallbacks.empty()) return;
    // Only the entries present now run in this pass; those a callback queues stay for the next
    // frame's late phase instead of being dropped with the list.
    const std::size_t count = _beforeLateUpdateCallbacks.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Moved out before the call because the callback may queue another one, and the vector's
        // reallocation would then destroy the function while it is running.
        Callback callback = std::exchange(_beforeLateUpdateCallbacks[i], nullptr);
        if (!callback) continue;
        // An exception leaving the loop would skip the erase below, keeping the spent entries at
        // the front and delaying the remaining callbacks.
        try {
            callback();
        } catch (const std::exception& error) {
            engine::LogException(std::string("DelayManager: a late-phase callback failed: ") + error.what());
        } catch (...) {
            engine::LogException("DelayManager: a late-phase callback failed");
        }
    }
    // Removes just the entries of this pass: if 3 were queued and one of them added a fourth, the
    // first 3 go and the fourth moves to the front.
    _beforeLateUpdateCallbacks.erase(_beforeLateUpdateCallbacks.begin(),
                                     _beforeLateUpdateCallbacks.begin() + static_cast<std::ptrdiff_t>(count));
}
