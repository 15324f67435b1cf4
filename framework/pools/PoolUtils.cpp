/*
 * Static entry points that look the pool manager up on each call instead of storing it, so a
 * manager that has gone away shows up as an error line naming the operation.
 */
#include "framework/pools/PoolUtils.h"

#include "engine/log/Log.h"
#include "framework/pools/PoolManager.h"

namespace {

PoolManager* Pools(const char* operation) {
    PoolManager* pools = PoolManager::Instance();
    if (pools == nullptr) engine::LogError(std::string("PoolUtils.") + operation + ": the pool manager is gone");
    return pools;
}

}  // namespace

engine::GameObject* PoolUtils::GetFromPool(const engine::GameObject* templateObject) {
    PoolManager* pools = Pools("GetFromPool");
    return pools != nullptr ? pools->GetFromPool(templateObject) : nullptr;
}

void PoolUtils::ReturnToPool(engine::GameObject* instance) {
    if (PoolManager* pools = Pools("ReturnToPool")) pools->ReturnToPool(instance);
}

void PoolUtils::Initialize(const PoolInitializeInfo& info, bool isForce) {
    // Tested before the object, so an info that is not meant to pre-warm may leave PoolObject
    // unset without causing an error line.
    if (!isForce && !info.ShouldInitializeFromPool) return;
    const engine::GameObject* poolObject = info.PoolObject.Get();
    if (poolObject == nullptr) {
        engine::LogError("PoolUtils.Initialize: the pool info names no object to pre-warm");
        return;
    }
    if (PoolManager* pools = Pools("Initialize")) pools->InitializePoolForObject(poolObject, info.PoolInitializeCount, info.InitializeWhenEmpty);
}
