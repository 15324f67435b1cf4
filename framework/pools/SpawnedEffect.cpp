/*
 * Every way of ending an effect leads to DestroyWithDelay, which either calls Finish at once or
 * schedules it, and Finish returns the object at most once. The lease read at construction is
 * compared again in Finish to tell whether the object is still this handle's own.
 */
#include "framework/pools/SpawnedEffect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "framework/pools/PoolManager.h"
#include "framework/time/DelayManager.h"

std::shared_ptr<SpawnedEffect> SpawnedEffect::Create(engine::ParticleSystem* effect, EffectSpawnInfo spawnInfo, ObjectsPool* pool) {
    // Always owned by a shared pointer: a pending return holds the handle through it.
    return std::shared_ptr<SpawnedEffect>(new SpawnedEffect(effect, std::move(spawnInfo), pool));
}

SpawnedEffect::SpawnedEffect(engine::ParticleSystem* effect, EffectSpawnInfo spawnInfo, ObjectsPool* pool)
    : _effect(effect), _spawnInfo(std::move(spawnInfo)), _pool(pool) {
    if (effect == nullptr) return;
    engine::GameObject* object = effect->GetGameObject();
    _particleContainer = object->GetComponent<::ParticleContainer>();
    if (pool != nullptr) _lease = pool->LeaseOf(*object);
}

void SpawnedEffect::StopParticles() {
    if (engine::ParticleSystem* effect = _effect.Get()) effect->Stop();
}

void SpawnedEffect::DestroyEffect(bool shouldStopEffect) {
    if (shouldStopEffect) StopParticles();
    DestroyWithDelay(_spawnInfo.LifeTime);
}

void SpawnedEffect::DestroyEffectImmediate(bool shouldStopEffect) {
    if (shouldStopEffect) StopParticles();
    DestroyWithDelay(0);
}

void SpawnedEffect::DestroyWithDelay(float delay) {
    CancelDestroy();
    if (std::isnan(delay)) {
        engine::LogError("SpawnedEffect: the return delay is not a number; returning at once");
        delay = 0;
    }
    // On a finished handle Finish does nothing, so no new return gets scheduled for it.
    if (delay <= 0 || _isDestroyed) {
        Finish();
        return;
    }
    DelayManager* delays = DelayManager::Instance();
    // With no manager to time the delay, the effect goes back now rather than never.
    if (delays == nullptr) {
        Finish();
        return;
    }
    const TimeUpdateType clock = _spawnInfo.IsUnscaled ? TimeUpdateType::Unscaled : TimeUpdateType::Default;
    _destroyCoroutine = delays->ExecuteInTime(clock, delay, [self = shared_from_this()] {
        // Cleared first, so that CancelDestroy inside Finish does not try to stop the routine that
        // is running this very callback.
        self->_destroyCoroutine = {};
        self->Finish();
    });
}

void SpawnedEffect::CancelDestroy() {
    if (!_destroyCoroutine) return;
    if (DelayManager* delays = DelayManager::Instance()) delays->StopExecuter(_destroyCoroutine);
    _destroyCoroutine = {};
}

void SpawnedEffect::Finish() {
    if (_isDestroyed) return;
    CancelDestroy();
    // Set before the object is handed back, so a nested call made during the return exits at the
    // top.
    _isDestroyed = true;
    engine::ParticleSystem* effect = _effect.Get();
    engine::GameObject* object = effect != nullptr ? effect->GetGameObject() : nullptr;
    if (object == nullptr || !ObjectsPool::IsUsable(*object)) return;
    ObjectsPool* pool = _pool.Get();
    // If this handle took lease 7, the pool answers 0 once the object is free and another number
    // once it is taken again; either way it is left alone. With the pool gone there is no lease to
    // compare, and the object goes back by name.
    if (pool != nullptr && pool->LeaseOf(*object) != _lease) {
        engine::LogWarning("SpawnedEffect: " + object->GetName() +
                           " went back to its pool by other means; its handle leaves it to whoever holds it now");
        return;
    }
    if (PoolManager* pools = PoolManager::Instance()) pools->ReturnToPool(object);
}
