#pragma once
// Shortcuts to the re-trigger lock for callers that do not hold the manager; the key-and-time
// form is for callers that keep the two apart. See MulticallLockerManager.
#include <string>

#include "framework/pools/MulticallInfo.h"

class MulticallLockerUtils {
public:
    static bool TryPlay(const MulticallInfo& info);
    static bool TryPlay(std::string key, float lockTime);
};
