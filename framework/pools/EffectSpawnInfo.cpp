/*
 * Registers the spawn info's five fields with the field codec, each under its member name; Add
 * returns the list, which lets the calls chain.
 */
#include "framework/pools/EffectSpawnInfo.h"

#include "engine/core/FieldCodec.h"

void EffectSpawnInfo::DeclareFields(engine::FieldList<EffectSpawnInfo>& fields) {
    fields.Add("SourceEffect", &EffectSpawnInfo::SourceEffect)
        .Add("UseSourceTransform", &EffectSpawnInfo::UseSourceTransform)
        .Add("ShouldAutoDestroy", &EffectSpawnInfo::ShouldAutoDestroy)
        .Add("LifeTime", &EffectSpawnInfo::LifeTime)
        .Add("IsUnscaled", &EffectSpawnInfo::IsUnscaled);
}
