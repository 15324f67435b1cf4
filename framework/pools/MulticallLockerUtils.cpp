/*
 * Forwards to the lock manager; the key-and-time form first packs its arguments into a
 * MulticallInfo.
 */
#include "framework/pools/MulticallLockerUtils.h"

#include "framework/pools/MulticallLockerManager.h"

bool MulticallLockerUtils::TryPlay(const MulticallInfo& info) { return MulticallLockerManager::Instance().TryPlay(info); }

bool MulticallLockerUtils::TryPlay(std::string key, float lockTime) { return TryPlay(MulticallInfo{std::move(key), lockTime}); }
