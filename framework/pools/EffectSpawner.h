#pragma once
// A pooled effect placed on an object: the spawn info and how its pool is pre-warmed. When
// created, a source that sits in the scene under a parent is switched off (it serves as the
// template only), and the pool is pre-warmed if poolInitializeInfo asks for it.
#include "framework/pools/EffectSpawnInfo.h"
#include "framework/pools/PoolInitializeInfo.h"

class EffectSpawner : public engine::Behaviour {
    ENGINE_CLASS(EffectSpawner, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<EffectSpawner>& fields);

    const EffectSpawnInfo& Info() const { return info; }
    void SetInfo(EffectSpawnInfo value) { info = std::move(value); }
    const PoolInitializeInfo& GetPoolInitializeInfo() const { return poolInitializeInfo; }
    // Points the pool info at the source's object and pre-warms when isForce or the pool info asks.
    void Preload(bool isForce);

    void Awake() override;

private:
    EffectSpawnInfo info;
    PoolInitializeInfo poolInitializeInfo = PoolInitializeInfo::Default;
};
