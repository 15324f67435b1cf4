#pragma once
// Shortcuts to the pool manager for code that has no reason to hold it. Each logs an error
// and does nothing (or answers null) when the manager is gone.
#include "engine/core/GameObject.h"
#include "framework/pools/PoolInitializeInfo.h"

class PoolUtils {
public:
    static engine::GameObject* GetFromPool(const engine::GameObject* templateObject);
    static void ReturnToPool(engine::GameObject* instance);
    // Pre-warms info.PoolObject when isForce or info.ShouldInitializeFromPool; else nothing.
    static void Initialize(const PoolInitializeInfo& info, bool isForce);
};
