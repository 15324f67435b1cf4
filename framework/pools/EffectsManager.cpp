/*
 * Plays an effect by taking a pooled copy of the source's object, wrapping it in a SpawnedEffect
 * handle and starting it. PlayEffect picks the pose and parent first, because they depend on
 * whether the source is a template or stands in a scene. Both ways of ending an effect go through
 * the handle, and neither minds a null one.
 */
#include "framework/pools/EffectsManager.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "framework/pools/PoolManager.h"
#include "framework/states/GameContainer.h"

std::shared_ptr<SpawnedEffect> EffectsManager::PlayEffect(const EffectSpawnInfo& info, engine::Transform* spawnTransform) {
    engine::ParticleSystem* source = info.SourceEffect.Get();
    if (source == nullptr) {
        engine::LogWarning("Can't find effect");
        return nullptr;
    }
    PoolManager* pools = PoolManager::Instance();
    if (pools == nullptr) {
        engine::LogError("EffectsManager: the pool manager is gone; " + source->GetName() + " is not played");
        return nullptr;
    }
    engine::GameObject* sourceObject = source->GetGameObject();
    engine::Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::Identity();
    engine::Transform* parent;
    if (sourceObject->IsTemplate()) {
        // With neither a spawn transform nor a default one, the parent stays null and the copy
        // gets the initial position and the identity rotation.
        parent = spawnTransform != nullptr ? spawnTransform : DefaultTransform();
        if (parent != nullptr) {
            position = parent->GetPosition();
            rotation = parent->GetRotation();
        }
    } else {
        const engine::Transform& sourceTransform = source->GetTransform();
        // A source in the scene ignores spawnTransform.
        position = sourceTransform.GetPosition();
        rotation = sourceTransform.GetRotation();
        parent = sourceTransform.GetParent();
    }

    engine::GameObject* copy = pools->GetFromPool(sourceObject, position, rotation, parent);
    engine::ParticleSystem* effect = copy != nullptr ? copy->GetComponent<engine::ParticleSystem>() : nullptr;
    if (effect == nullptr) {
        // Only when the copy's own hooks destroyed it or took its particle system away.
        engine::LogError("EffectsManager: the pooled copy of " + source->GetName() + " has no particle system; not played");
        // Given back even though it cannot play, so the pool does not lose track of it.
        if (copy != nullptr) pools->ReturnToPool(copy);
        return nullptr;
    }
    // The handle and its timed return are set up before the copy is switched on and played.
    // Without ShouldAutoDestroy no return is scheduled, and the caller must end the effect through
    // the handle.
    std::shared_ptr<SpawnedEffect> spawned = SpawnedEffect::Create(effect, info, pools->PoolOf(*copy));
    if (info.ShouldAutoDestroy) spawned->DestroyWithDelay(info.LifeTime);
    copy->SetActive(true);
    effect->Play(true);
    // The first parent only served to place the effect; moving it to the default root stops it
    // from following that parent.
    if (!info.UseSourceTransform) {
        engine::Transform& transform = copy->GetTransform();
        transform.SetLocalScale(source->GetTransform().GetLossyScale());
        transform.SetParent(DefaultTransform(), true);
    }
    return spawned;
}

void EffectsManager::DestroyEffect(const std::shared_ptr<SpawnedEffect>& effect) {
    if (effect != nullptr) effect->DestroyEffectImmediate(false);
}

void EffectsManager::DestroyPermanently(const std::shared_ptr<SpawnedEffect>& effect) {
    if (effect != nullptr) effect->DestroyEffectImmediate(false);
}

engine::Transform* EffectsManager::DefaultTransform() const {
    // HasInstance is asked first, since Instance() could create the container.
    if (GameContainer::HasInstance())
        if (const GameContainer* container = GameContainer::Instance())
            if (engine::Transform* root = container->DefaultSpawnObjectsRoot()) return root;
    PoolManager* pools = PoolManager::Instance();
    return pools != nullptr ? &pools->GetTransform() : nullptr;
}
