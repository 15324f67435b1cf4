/*
 * Locks a key by adding it to a table and unlocks it with a delayed erase. With a lock time of
 * 0.05, calls at 0.00, 0.02 and 0.06 seconds answer true, false and true.
 */
#include "framework/pools/MulticallLockerManager.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "framework/time/DelayManager.h"

bool MulticallLockerManager::TryPlay(const MulticallInfo& info) {
    if (info.Key.empty()) return true;
    if (_currentRunLockers.contains(info.Key)) return false;
    // NaN fails the comparison below zero, so it needs its own test.
    if (std::isnan(info.LockTime)) {
        engine::LogError("MulticallLockerManager: the lock time of " + info.Key + " is not a number; not locked");
        return true;
    }
    if (info.LockTime < 0 || engine::MathfApproximately(info.LockTime, 0)) return true;
    DelayManager* delays = DelayManager::Instance();
    // Without a DelayManager nothing would ever unlock the key, so the call plays unlocked.
    if (delays == nullptr) return true;
    // The key is captured, not this manager: the callback reaches the live instance when it runs.
    const engine::RoutineHandle unlock =
        delays->ExecuteInTimeUnscaled(info.LockTime, [key = info.Key] { MulticallLockerManager::Instance()._currentRunLockers.erase(key); });
    _currentRunLockers.emplace(info.Key, unlock);
    return true;
}
