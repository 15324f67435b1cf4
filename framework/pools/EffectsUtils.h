#pragma once
// Shortcuts for playing pooled effects from gameplay code; each forwards to EffectsManager and
// answers its handle (null when there is nothing to play).
#include <memory>

#include "framework/pools/EffectSpawnInfo.h"
#include "framework/pools/EffectSpawner.h"
#include "framework/pools/SpawnedEffect.h"

class EffectsUtils {
public:
    // The spawner's info at the spawner's transform.
    static std::shared_ptr<SpawnedEffect> Spawn(const EffectSpawner& spawner);
    static std::shared_ptr<SpawnedEffect> Spawn(const EffectSpawnInfo& info, engine::Transform* spawnTransform);
};
