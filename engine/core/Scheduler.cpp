/*
 * Keeps coroutine routines in a list ordered by id and resumes each one step at a time until it
 * ends, is stopped or loses its host. Start appends an entry and runs its first step; after that
 * ResumePass walks the list for one phase, asks IsReady about the routine's wait and resumes it
 * through Step. Finish destroys a frame but leaves its entry in place, and Compact drops such
 * entries once no pass is active, because passes address entries by index. Timed task delays sit
 * in a separate list and are resumed after the routine phase's pass.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/ThreadCheck.h"

namespace engine {

// Records when a wait began, so that IsReady can measure from it. The start must come from the
// clock IsReady later compares with: unscaled time for WaitForSecondsRealtime, scaled time for the
// rest.
void BeginRoutineWait(Routine::promise_type& promise, RoutineWait wait) {
    const Time& time = Runtime::Current().GetTime();
    promise.waitFrame = time.FrameCount();
    if (std::holds_alternative<WaitForSecondsRealtime>(wait)) {
        promise.waitStart = time.UnscaledTime();
    } else {
        promise.waitStart = time.GetTime();
    }
    promise.wait = std::move(wait);
}

Scheduler::~Scheduler() { Clear(); }

namespace {
// A float wait of 0.1 s is 0.1000000015 s, and five 0.02 s frames sum to a hair under 0.1; without
// the tolerance such a wait would take one frame more than its length says.
constexpr double kSecondsTolerance = 1e-6;

// Accepts the null that resolving a dead host's id can give. The downcast holds because Start
// takes ids from components only.
bool HostCanRun(const Object* object) {
    const auto* host = static_cast<const Component*>(object);
    return host != nullptr && host->IsAlive() && host->GetGameObject() != nullptr &&
           host->GetGameObject()->ActiveInHierarchy();
}
}  // namespace

RoutineHandle Scheduler::Start(Component* host, Routine routine) {
    ENGINE_ASSERT_MAIN_THREAD("Scheduler::Start");
    if (!routine.IsValid()) return {};
    if (!HostCanRun(host)) {
        LogError("Can't start a routine on " + (host ? host->GetName() : std::string("nothing")) +
                 ": its object is inactive or destroyed");
        return {};
    }
    // Release hands the coroutine frame to the entry; from here on Finish or Clear destroys it.
    // Ids start at 1 and only rise, which FindEntry's search depends on.
    Entry entry{++_nextId, host->GetInstanceId(), routine.Release()};
    // Paired with the decrement in Finish; StopAllHostedBy uses the count to end its walk early.
    ++host->_hostedRoutines;
    _entries.push_back(entry);
    const std::uint64_t id = entry.id;
    // The first step may itself call Start or Stop. The raised depth makes their Compact calls do
    // nothing, so the index given to Step stays right.
    ++_passDepth;
    const bool alive = Step(_entries.size() - 1);
    --_passDepth;
    Compact();
    return alive ? RoutineHandle{id} : RoutineHandle{};
}

bool Scheduler::Step(std::size_t index) {
    // The handle is copied out because the entry it came from may move while the routine runs.
    auto frame = _entries[index].frame;
    // While this is set, Stop only flags the entry, since a frame must not be destroyed while it
    // is executing.
    _entries[index].running = true;
    frame.resume();
    // Resuming may have started other routines, so the vector may have moved; it is compacted
    // only outside passes, so the entry keeps its index.
    Entry& current = _entries[index];
    current.running = false;
    // A routine that stopped itself during the step is cleaned up here, now that it has suspended.
    if (current.stopped || frame.done()) {
        Finish(current);
        return false;
    }
    return true;
}

void Scheduler::Finish(Entry& entry) {
    if (!entry.frame) return;
    // Taking the handle out first makes a second Finish on the same entry return at once.
    auto frame = std::exchange(entry.frame, {});
    // A routine stopped halfway isn't done, so only one that ran to its end by an exception is
    // logged.
    if (frame.done() && frame.promise().error) {
        try {
            std::rethrow_exception(frame.promise().error);
        } catch (const std::exception& error) {
            LogException(std::string("Routine failed: ") + error.what());
        } catch (...) {
            LogException("Routine failed");
        }
    }
    entry.stopped = true;
    // The host is looked up by id because it may be gone before its routines are.
    if (auto* host = static_cast<Component*>(CurrentObjects().Resolve(entry.host))) --host->_hostedRoutines;
    // Destroying the frame runs the destructors of its locals, which may start routines and move
    // the vector, so the entry isn't touched after this.
    frame.destroy();
}

void Scheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    Entry* entry = FindEntry(handle.id);
    if (entry == nullptr || entry->stopped) return;
    entry->stopped = true;
    // A routine that stops itself is destroyed once it has suspended.
    if (!entry->running) Finish(*entry);
    Compact();
}

// Means not yet ended, so a suspended routine counts. One that has just stopped itself doesn't,
// even while its last step is still executing.
bool Scheduler::IsRunning(RoutineHandle handle) const {
    const Entry* entry = handle ? FindEntry(handle.id) : nullptr;
    return entry != nullptr && !entry->stopped;
}

void Scheduler::StopAllHostedBy(const Component* host) {
    if (host == nullptr || host->_hostedRoutines == 0) return;
    const ObjectId id = host->GetInstanceId();
    // The host counts the routines not yet finished; a running one stays counted until it
    // suspends, so the walk may end once as many were seen.
    // By index: a routine's frame destroyed here may start another and move the vector.
    int left = host->_hostedRoutines;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        Entry& entry = _entries[i];
        // An entry without a frame has already left the host's count, so it must not lower the
        // number left either.
        if (entry.host != id || !entry.frame) continue;
        if (!entry.stopped) {
            entry.stopped = true;
            if (!entry.running) Finish(entry);
        }
        if (--left == 0) break;
    }
    Compact();
}

std::size_t Scheduler::RunningCount() const {
    std::size_t count = 0;
    // Stopped entries can linger until the next compaction, so the vector's size would count too
    // many.
    for (const Entry& entry : _entries) count += entry.stopped ? 0 : 1;
    return count;
}

bool Scheduler::IsReady(Entry& entry, Phase phase) {
    auto& promise = entry.frame.promise();
    const Time& time = Runtime::Current().GetTime();
    return std::visit(
        [&](auto& wait) -> bool {
            using W = std::decay_t<decltype(wait)>;
            if constexpr (std::is_same_v<W, WaitForFixedUpdate>) {
                return phase == Phase::Fixed;
            } else if constexpr (std::is_same_v<W, WaitForEndOfFrame>) {
                return phase == Phase::EndOfFrame;
            } else {
                if (phase != Phase::Routine) return false;
                if constexpr (std::is_same_v<W, NextFrame> || std::is_same_v<W, std::monostate>) {
                    // Strictly later: a routine that yields in frame 10 resumes in frame 11 at the
                    // earliest, even if frame 10's routine pass is still to come.
                    return time.FrameCount() > promise.waitFrame;
                } else if constexpr (std::is_same_v<W, WaitForSeconds>) {
                    // Scaled time stands still at a time scale of 0, and this wait with it; the
                    // realtime wait below goes on.
                    return time.GetTime() + kSecondsTolerance >= promise.waitStart + wait.seconds;
                } else if constexpr (std::is_same_v<W, WaitForSecondsRealtime>) {
                    return time.UnscaledTime() + kSecondsTolerance >= promise.waitStart + wait.seconds;
                } else if constexpr (std::is_same_v<W, WaitUntil>) {
                    if (!wait.condition) return true;
                    try {
                        return wait.condition();
                    } catch (...) {
                        // A throwing condition ends the wait instead of breaking the pass for the
                        // other routines.
                        LogException("Routine wait condition failed");
                        return true;
                    }
                } else if constexpr (std::is_same_v<W, WaitRoutine>) {
                    // If the awaited routine stands earlier in the list and ends in this pass, the
                    // waiter resumes in the same pass; if it stands later, the waiter resumes in
                    // the next routine pass.
                    return !IsRunning(wait.routine);
                } else if constexpr (std::is_same_v<W, WaitTask>) {
                    return wait.state == nullptr || wait.state->done;
                }
            }
        },
        promise.wait);
}

void Scheduler::ResumePass(Phase phase) {
    ++_passDepth;
    // The count is fixed up front: routines started during the pass have already had their first
    // step and wait for a later pass.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_entries[i].stopped || _entries[i].running) continue;
        // An inactive host ends its routines for good rather than pausing them, and this is
        // checked in every phase, before the wait is looked at.
        if (!HostCanRun(CurrentObjects().Resolve(_entries[i].host))) {
            _entries[i].stopped = true;
            Finish(_entries[i]);
            continue;
        }
        if (!IsReady(_entries[i], phase)) continue;
        Step(i);
    }
    --_passDepth;
    Compact();
}

void Scheduler::ResumeRoutinePhase() {
    ResumePass(Phase::Routine);
    if (_delays.empty()) return;
    const double now = Runtime::Current().GetTime().UnscaledTime();
    // Due frames are gathered before any is resumed, since a resumed task may call AddDelay and
    // change the list being walked. A delay added that way waits for a later call.
    std::vector<std::coroutine_handle<>> due;
    std::erase_if(_delays, [&](const Delay& delay) {
        if (delay.deadline > now) return false;
        due.push_back(delay.frame);
        return true;
    });
    for (auto frame : due) frame.resume();
}

void Scheduler::ResumeAfterFixedStep() { ResumePass(Phase::Fixed); }
void Scheduler::ResumeEndOfFrame() { ResumePass(Phase::EndOfFrame); }

void Scheduler::AddDelay(double realDeadline, std::coroutine_handle<> frame) {
    _delays.push_back(Delay{realDeadline, frame});
}

void Scheduler::Clear() {
    // Goes around Finish: no errors are logged and the hosts' counts stay as they were.
    for (Entry& entry : _entries)
        if (entry.frame) std::exchange(entry.frame, {}).destroy();
    _entries.clear();
    // Delayed task frames belong to the runtime's task-frame registry, which destroys them.
    _delays.clear();
}

// Entries are appended with rising ids and compaction keeps their order: a binary search.
Scheduler::Entry* Scheduler::FindEntry(std::uint64_t id) {
    return const_cast<Entry*>(std::as_const(*this).FindEntry(id));
}

const Scheduler::Entry* Scheduler::FindEntry(std::uint64_t id) const {
    auto at = std::lower_bound(_entries.begin(), _entries.end(), id,
                               [](const Entry& entry, std::uint64_t wanted) { return entry.id < wanted; });
    // The search gives the first id not below the wanted one. With ids 3, 5 and 9 left, looking
    // for 6 lands on 9, so the id must be compared as well.
    return at != _entries.end() && at->id == id ? &*at : nullptr;
}

void Scheduler::Compact() {
    // Inside a pass the callers further up still hold indexes; the outermost one compacts when it
    // is through.
    if (_passDepth > 0) return;
    std::erase_if(_entries, [](const Entry& entry) { return entry.stopped && !entry.running; });
}

}  // namespace engine
