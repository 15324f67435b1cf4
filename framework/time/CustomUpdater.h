#pragma once
// Ticks registered plain objects: the scaled list from the frame hub's UpdateEvent with the
// scaled frame delta, the real-time list from a routine on DelayManager (routine phase) with
// the real time elapsed since its previous step. Register and Unregister only schedule the
// change, through DelayManager::ExecuteInEndOnFrame: the lists change at the end of the frame
// in call order, never during a pass. Registering does not check for an existing entry (a
// twice-registered object ticks twice; debug builds warn); unregistering removes the first
// entry and is harmless when there is none, so calling it twice is safe.
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "framework/singletons/Singleton.h"
#include "framework/time/ICustomUpdate.h"

class CustomUpdater : public Singleton<CustomUpdater> {
public:
    static constexpr const char* ClassName = "CustomUpdater";

    void Initialize() override;

    void Register(ICustomUpdate* obj);
    void Unregister(ICustomUpdate* obj);
    void RegisterUnscaled(ICustomUpdate* obj);
    void UnregisterUnscaled(ICustomUpdate* obj);

    // Called by ~ICustomUpdate: drops the object's entries and pending changes at once. Does
    // nothing when no updater exists or the runtime is going away.
    static void ForgetDestroyed(ICustomUpdate* obj);

private:
    using List = std::vector<ICustomUpdate*>;
    struct PendingChange {
        List* list;
        ICustomUpdate* target;  // null once the target died before the change applied
        bool add;
    };

    void Schedule(List& list, ICustomUpdate* obj, bool add, const char* operation);
    void Apply(PendingChange& change);
    void Forget(ICustomUpdate* obj);
    // Destroyed objects leave null holes so a running pass keeps its positions.
    void Compact();
    void Tick(List& list, bool realTime);
    void UpdateEvent();
    engine::Routine UnscaledUpdateRoutine();

    List _customUnscaledUpdateObjects;
    List _customUpdateObjects;
    // Real seconds since start-up; kept in double so long sessions keep millisecond deltas.
    double _lastUpdateTime = 0;
    std::vector<std::shared_ptr<PendingChange>> _pendingChanges;
    engine::RoutineHandle _unscaledRoutine;
    int _passDepth = 0;
    bool _hasHoles = false;
};
