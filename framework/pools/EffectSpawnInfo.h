#pragma once
// The description of a pooled particle effect. The source is a particle system on a template
// asset, or one placed in a scene (which then serves as the template and is switched off by
// its spawner). LifeTime is in seconds, scaled unless IsUnscaled.
#include "engine/particles/ParticleSystem.h"

struct EffectSpawnInfo {
    engine::Ref<engine::ParticleSystem> SourceEffect;
    bool UseSourceTransform = true;
    bool ShouldAutoDestroy = true;
    float LifeTime = 5;
    bool IsUnscaled = false;

    static void DeclareFields(engine::FieldList<EffectSpawnInfo>& fields);
};
