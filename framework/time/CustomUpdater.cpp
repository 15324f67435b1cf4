/*
 * Turns registrations into PendingChange records and ticks two lists of raw pointers, one driven
 * by the frame hub and one by a coroutine. Schedule queues a record together with an end-of-frame
 * callback, and Apply later edits the list that the record points to. Both drivers go through
 * Tick, which walks a list by index with _passDepth above zero. During a pass removals leave null
 * entries, which Compact sweeps once no pass is running. Forget bypasses the queue, because a
 * dying object's pointer cannot wait for the end of the frame.
 */
#include "framework/time/CustomUpdater.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "framework/managers/MainGameMonoBehavour.h"
#include "framework/time/DelayManager.h"

namespace {

void TickOne(ICustomUpdate& obj, float deltaTime) {
    // One failing object must not stop the others, nor end the real-time routine for good.
    try {
        obj.CustomUpdate(deltaTime);
    } catch (const std::exception& error) {
        engine::LogException(std::string("CustomUpdater: CustomUpdate failed: ") + error.what());
    } catch (...) {
        engine::LogException("CustomUpdater: CustomUpdate failed");
    }
}

}  // namespace

// The routine and the hub subscription capture this updater: it lives in the runtime's
// service registry, which outlives every routine and is never raised after teardown begins.
void CustomUpdater::Initialize() {
    Singleton<CustomUpdater>::Initialize();
    if (DelayManager* delay = DelayManager::Instance())
        _unscaledRoutine = delay->ExecuteRoutine(UnscaledUpdateRoutine());
    else
        engine::LogError("CustomUpdater: there is no DelayManager, so real-time objects are not ticked");
    if (MainGameMonoBehavour* hub = MainGameMonoBehavour::Instance()) hub->UpdateEvent.Add([this] { UpdateEvent(); });
}

void CustomUpdater::Register(ICustomUpdate* obj) { Schedule(_customUpdateObjects, obj, true, "Register"); }
void CustomUpdater::Unregister(ICustomUpdate* obj) { Schedule(_customUpdateObjects, obj, false, "Unregister"); }
void CustomUpdater::RegisterUnscaled(ICustomUpdate* obj) { Schedule(_customUnscaledUpdateObjects, obj, true, "RegisterUnscaled"); }
void CustomUpdater::UnregisterUnscaled(ICustomUpdate* obj) {
    Schedule(_customUnscaledUpdateObjects, obj, false, "UnregisterUnscaled");
}

void CustomUpdater::ForgetDestroyed(ICustomUpdate* obj) {
    const engine::Runtime* runtime = engine::Runtime::TryCurrent();
    // HasInstance() is asked before Instance(), so a destructor that runs when there is no updater
    // leaves without requesting one.
    if (runtime == nullptr || runtime->IsTearingDown() || !HasInstance()) return;
    Instance().Forget(obj);
}

void CustomUpdater::Schedule(List& list, ICustomUpdate* obj, bool add, const char* operation) {
    if (obj == nullptr) {
        engine::LogError(std::string("CustomUpdater.") + operation + ": the object is null; nothing changes");
        return;
    }
    DelayManager* delay = DelayManager::Instance();
    if (delay == nullptr) {
        engine::LogError(std::string("CustomUpdater.") + operation + ": there is no DelayManager; the change is dropped");
        return;
    }
    auto change = std::make_shared<PendingChange>(PendingChange{&list, obj, add});
    // Queued before the callback is started so that Forget can reach it. The callback shares
    // ownership, so a target cleared here is seen as null in Apply.
    _pendingChanges.push_back(change);
    // A refused start has already logged why; the change would never apply.
    if (!delay->ExecuteInEndOnFrame([this, change] { Apply(*change); })) std::erase(_pendingChanges, change);
}

void CustomUpdater::Apply(PendingChange& change) {
    // The running callback still holds its own shared_ptr, so dropping this one leaves the
    // reference valid for the rest of the method.
    std::erase_if(_pendingChanges, [&](const std::shared_ptr<PendingChange>& pending) { return pending.get() == &change; });
    if (change.target == nullptr) return;
    List& list = *change.list;
    if (change.add) {
#ifndef NDEBUG
        if (std::find(list.begin(), list.end(), change.target) != list.end())
            engine::LogWarning("CustomUpdater: an object was registered while it was registered already; it is now ticked twice per frame");
#endif
        list.push_back(change.target);
        return;
    }
    auto found = std::find(list.begin(), list.end(), change.target);
    if (found == list.end()) return;
    // Erasing during a pass would shift later entries: with index 2 being ticked, removing index 1
    // moves entry 3 to index 2 and the loop steps past it.
    if (_passDepth > 0) {
        *found = nullptr;
        _hasHoles = true;
    } else {
        list.erase(found);
    }
}

void CustomUpdater::Forget(ICustomUpdate* obj) {
    for (List* list : {&_customUpdateObjects, &_customUnscaledUpdateObjects}) {
        for (ICustomUpdate*& entry : *list) {
            if (entry != obj) continue;
            entry = nullptr;
            _hasHoles = true;
        }
    }
    // Pending adds must lose their target too, or the end of the frame would put a dangling
    // pointer into a list.
    for (const auto& change : _pendingChanges)
        if (change->target == obj) change->target = nullptr;
    if (_passDepth == 0) Compact();
}

void CustomUpdater::Compact() {
    if (!_hasHoles || _passDepth > 0) return;
    std::erase(_customUpdateObjects, nullptr);
    std::erase(_customUnscaledUpdateObjects, nullptr);
    _hasHoles = false;
}

void CustomUpdater::Tick(List& list, bool realTime) {
    Compact();
    const engine::Time& time = engine::Runtime::Current().GetTime();
    const float scaledDelta = time.DeltaTime();
    // TickOne catches whatever CustomUpdate throws, so the matching decrement is reached and
    // Compact is not blocked for good.
    ++_passDepth;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        ICustomUpdate* obj = list[i];
        if (obj == nullptr) continue;
        // The subtraction stays in double and only the small difference is narrowed to float.
        const float delta = realTime ? static_cast<float>(time.RealtimeSinceStartup() - _lastUpdateTime) : scaledDelta;
        TickOne(*obj, delta);
    }
    --_passDepth;
    Compact();
}

void CustomUpdater::UpdateEvent() { Tick(_customUpdateObjects, false); }

engine::Routine CustomUpdater::UnscaledUpdateRoutine() {
    // Primed before the first wait, or the first delta would count from 0: started at 5.00 s and
    // resumed at 5.02 s, objects get 0.02 rather than 5.02.
    _lastUpdateTime = engine::Runtime::Current().GetTime().RealtimeSinceStartup();
    co_await engine::NextFrame{};
    while (true) {
        Tick(_customUnscaledUpdateObjects, true);
        _lastUpdateTime = engine::Runtime::Current().GetTime().RealtimeSinceStartup();
        co_await engine::NextFrame{};
    }
}
