#pragma once
// A pooled effect kept as a data asset, for code that spawns one effect from many places. The
// asset is shared by the whole run; each Spawn plays a new pooled copy and answers its handle.
#include <memory>

#include "engine/content/Asset.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "framework/pools/EffectSpawnInfo.h"
#include "framework/pools/SpawnedEffect.h"

class ScriptableEffectSpawner : public engine::Asset {
    ENGINE_CLASS(ScriptableEffectSpawner, engine::Asset)

public:
    static void DeclareFields(engine::FieldList<ScriptableEffectSpawner>& fields);

    const EffectSpawnInfo& SpawnInfo() const { return _spawnInfo; }
    // Null without a source. Plays under transform (by default the current level's spawn
    // root, else the pool manager's object), then moves the effect to the world pose.
    std::shared_ptr<SpawnedEffect> Spawn(engine::Vector3 position, engine::Quaternion rotation, engine::Transform* transform = nullptr);

private:
    EffectSpawnInfo _spawnInfo;
};
