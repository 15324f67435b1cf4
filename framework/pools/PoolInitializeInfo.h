#pragma once
// How a pool is pre-warmed for one template: a value edited with the spawner that owns it and
// handed to PoolUtils::Initialize, which pre-warms only when asked to or forced.
#include <cstdint>

#include "engine/core/GameObject.h"

struct PoolInitializeInfo {
    bool ShouldInitializeFromPool = false;
    std::int32_t PoolInitializeCount = 10;
    bool InitializeWhenEmpty = true;
    engine::Ref<engine::GameObject> PoolObject;

    // {false, 10, true, none}.
    static const PoolInitializeInfo Default;

    static void DeclareFields(engine::FieldList<PoolInitializeInfo>& fields);
};
