/*
 * Binds the pre-warm settings to their stored names and defines the default set.
 */
#include "framework/pools/PoolInitializeInfo.h"

#include "engine/core/FieldCodec.h"

// Values follow the members' declaration order, so swapping the two flags in the header would
// change this default.
const PoolInitializeInfo PoolInitializeInfo::Default{false, 10, true, nullptr};

void PoolInitializeInfo::DeclareFields(engine::FieldList<PoolInitializeInfo>& fields) {
    fields.Add("ShouldInitializeFromPool", &PoolInitializeInfo::ShouldInitializeFromPool)
        .Add("PoolInitializeCount", &PoolInitializeInfo::PoolInitializeCount)
        .Add("InitializeWhenEmpty", &PoolInitializeInfo::InitializeWhenEmpty)
        .Add("PoolObject", &PoolInitializeInfo::PoolObject);
}
