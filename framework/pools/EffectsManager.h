#pragma once
// Plays pooled particle effects. An effect is a copy of its source's object taken from the
// pool, placed, started, and (when the spawn info asks) returned after its lifetime; the
// caller keeps the SpawnedEffect handle to stop or return it earlier. Every return goes
// through the handle, so an effect object is never returned twice nor handed out to two users.
#include <memory>

#include "engine/core/Transform.h"
#include "framework/pools/EffectSpawnInfo.h"
#include "framework/pools/SpawnedEffect.h"
#include "framework/singletons/Singleton.h"

class EffectsManager : public Singleton<EffectsManager> {
public:
    static constexpr const char* ClassName = "EffectsManager";

    // Null, with the warning "Can't find effect", when the info has no source. A template
    // source plays at spawnTransform's pose under it (under DefaultTransform when none is
    // given); a source placed in a scene plays at its own pose under its own parent.
    std::shared_ptr<SpawnedEffect> PlayEffect(const EffectSpawnInfo& info, engine::Transform* spawnTransform);
    // Cancels the pending return and returns the effect at once, through its handle.
    void DestroyEffect(const std::shared_ptr<SpawnedEffect>& effect);
    // Returns the effect's object when the effect and its object still exist, through its handle.
    void DestroyPermanently(const std::shared_ptr<SpawnedEffect>& effect);
    // The current level's spawn root, else the pool manager's object; never creates either
    // the scene container or a level.
    engine::Transform* DefaultTransform() const;
};
