/*
 * Prepares the pool for one effect when the spawner wakes. Awake first switches off a source
 * placed in the scene, then Preload passes the source's object to PoolUtils.
 */
#include "framework/pools/EffectSpawner.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "framework/pools/PoolUtils.h"

ENGINE_REGISTER(EffectSpawner);

void EffectSpawner::DeclareFields(engine::FieldList<EffectSpawner>& fields) {
    fields.Add("info", &EffectSpawner::info).Add("poolInitializeInfo", &EffectSpawner::poolInitializeInfo);
}

void EffectSpawner::Preload(bool isForce) {
    engine::ParticleSystem* source = info.SourceEffect.Get();
    // Read again on each call, so a source changed through SetInfo reaches the pool info at the
    // next Preload.
    poolInitializeInfo.PoolObject = source != nullptr ? source->GetGameObject() : nullptr;
    PoolUtils::Initialize(poolInitializeInfo, isForce);
}

void EffectSpawner::Awake() {
    if (engine::ParticleSystem* source = info.SourceEffect.Get()) {
        engine::Transform& sourceTransform = source->GetTransform();
        if (!source->GetGameObject()->IsTemplate() && sourceTransform.GetParent() != nullptr) {
            const engine::Transform& own = GetTransform();
            // Switching off an object also switches off everything below it, so a source that is
            // the spawner's own object or one of its ancestors would take the spawner with it.
            if (&own == &sourceTransform || own.IsChildOf(&sourceTransform)) {
                engine::LogError("EffectSpawner " + GetName() + ": the source effect " + source->GetName() +
                                 " holds the spawner itself; it is left on");
            } else {
                source->GetGameObject()->SetActive(false);
            }
        }
    }
    Preload(false);
}
