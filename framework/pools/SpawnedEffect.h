#pragma once
// The handle of one played pooled effect, shared by its holder and by its pending return (a
// return scheduled with DelayManager keeps the handle alive until it runs or is cancelled).
// The handle returns its object to the pool at most once, and only while the object is still
// the one it took: an object that was destroyed, or that went back to its pool by other means
// (and maybe to a new user), is left alone.
#include <cstdint>
#include <memory>

#include "engine/core/Routine.h"
#include "engine/particles/ParticleSystem.h"
#include "framework/pools/EffectSpawnInfo.h"
#include "framework/pools/ObjectsPool.h"
#include "framework/pools/ParticleContainer.h"

class SpawnedEffect : public std::enable_shared_from_this<SpawnedEffect> {
public:
    // Made by EffectsManager right after it took `effect`'s object from `pool`.
    static std::shared_ptr<SpawnedEffect> Create(engine::ParticleSystem* effect, EffectSpawnInfo spawnInfo, ObjectsPool* pool);

    // Null once the effect's object is destroyed.
    engine::ParticleSystem* Effect() const { return _effect.Get(); }
    // Null when the effect has none.
    ::ParticleContainer* ParticleContainer() const { return _particleContainer.Get(); }
    const EffectSpawnInfo& SpawnInfo() const { return _spawnInfo; }
    // True once the handle has finished (returned its object or found nothing to return).
    bool IsDestroyed() const { return _isDestroyed; }

    // Stops the particles when asked (they fade out), then returns the effect after LifeTime.
    void DestroyEffect(bool shouldStopEffect);
    // Stops the particles when asked, then returns the effect at once.
    void DestroyEffectImmediate(bool shouldStopEffect);
    // Replaces any pending return: 0 or less returns at once, else after delay seconds on the
    // clock of the spawn info.
    void DestroyWithDelay(float delay);
    void CancelDestroy();

private:
    SpawnedEffect(engine::ParticleSystem* effect, EffectSpawnInfo spawnInfo, ObjectsPool* pool);
    void Finish();
    void StopParticles();

    engine::Ref<engine::ParticleSystem> _effect;
    engine::Ref<::ParticleContainer> _particleContainer;
    engine::RoutineHandle _destroyCoroutine;
    EffectSpawnInfo _spawnInfo;
    bool _isDestroyed = false;
    engine::Ref<ObjectsPool> _pool;
    std::uint64_t _lease = 0;
};
