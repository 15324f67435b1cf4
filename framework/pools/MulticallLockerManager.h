#pragma once
// The re-trigger lock: per key, only the first call within the lock time may play (a sound,
// a haptic, a bounce), however many hits arrive together. A key stays locked for exactly its
// lock time in real seconds from the accepted call, also while the game is paused; refused
// calls do not extend it. The unlock is a DelayManager wait that survives scene changes.
#include <string>
#include <unordered_map>

#include "engine/core/Routine.h"
#include "framework/pools/MulticallInfo.h"
#include "framework/singletons/Singleton.h"

class MulticallLockerManager : public Singleton<MulticallLockerManager> {
public:
    static constexpr const char* ClassName = "MulticallLockerManager";

    // True for an empty key and for a lock time that is negative or about 0 (neither locks);
    // false while the key is locked; otherwise locks the key and answers true.
    bool TryPlay(const MulticallInfo& info);
    bool IsLocked(const std::string& key) const { return _currentRunLockers.contains(key); }

private:
    std::unordered_map<std::string, engine::RoutineHandle> _currentRunLockers;
};
