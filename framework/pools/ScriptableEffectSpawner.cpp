/*
 * Plays the asset's effect through the effects manager, which supplies both the handle and the
 * fallback parent.
 */
#include "framework/pools/ScriptableEffectSpawner.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Transform.h"
#include "framework/pools/EffectsManager.h"

ENGINE_REGISTER(ScriptableEffectSpawner);

void ScriptableEffectSpawner::DeclareFields(engine::FieldList<ScriptableEffectSpawner>& fields) {
    fields.Add("_spawnInfo", &ScriptableEffectSpawner::_spawnInfo);
}

std::shared_ptr<SpawnedEffect> ScriptableEffectSpawner::Spawn(engine::Vector3 position, engine::Quaternion rotation,
                                                              engine::Transform* transform) {
    // An asset without a source stops here, before the effects manager is asked for anything.
    if (!_spawnInfo.SourceEffect) return nullptr;
    EffectsManager& effects = EffectsManager::Instance();
    if (transform == nullptr) transform = effects.DefaultTransform();
    std::shared_ptr<SpawnedEffect> spawned = effects.PlayEffect(_spawnInfo, transform);
    if (spawned == nullptr) return nullptr;
    // The pose is set after playing because it is a world pose and must override whatever place
    // the parent gave. A handle without an effect is still returned, just not placed.
    if (engine::ParticleSystem* effect = spawned->Effect()) {
        engine::Transform& placed = effect->GetTransform();
        placed.SetPosition(position);
        placed.SetRotation(rotation);
    }
    return spawned;
}
