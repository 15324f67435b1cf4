/*
 * A start-up step that hands its template to LoadPrefab, waits for it, then finishes.
 */
#include "framework/loading/PrefabGameInitializeEntity.h"

#include "engine/core/FieldCodec.h"

namespace GameLoading {

ENGINE_REGISTER(PrefabGameInitializeEntity);

void PrefabGameInitializeEntity::DeclareFields(engine::FieldList<PrefabGameInitializeEntity>& fields) {
    fields.Add("_prefab", &PrefabGameInitializeEntity::_prefab);
}

std::string PrefabGameInitializeEntity::LoadingInfo() const {
    const engine::GameObject* prefab = _prefab.Get();
    return prefab ? prefab->GetName() : std::string();
}

engine::Task<> PrefabGameInitializeEntity::Load() {
    co_await LoadPrefab(_prefab.Get());
    // Reached even when LoadPrefab gave up with an error, so steps waiting on this one still go
    // on.
    co_await GameInitializeEntityBase::Load();
}

}  // namespace GameLoading
