/*
 * Passes both spawn forms to EffectsManager; the spawner form supplies its own info and transform
 * to the other.
 */
#include "framework/pools/EffectsUtils.h"

#include "framework/pools/EffectsManager.h"

std::shared_ptr<SpawnedEffect> EffectsUtils::Spawn(const EffectSpawner& spawner) {
    return Spawn(spawner.Info(), &spawner.GetTransform());
}

std::shared_ptr<SpawnedEffect> EffectsUtils::Spawn(const EffectSpawnInfo& info, engine::Transform* spawnTransform) {
    return EffectsManager::Instance().PlayEffect(info, spawnTransform);
}
