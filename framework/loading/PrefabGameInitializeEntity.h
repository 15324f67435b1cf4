/*
 * Binds one template reference to the shared prefab loading and takes the step's log name from it.
 */
#pragma once
// Adopts the singletons of one object template.
#include "framework/loading/PrefabGameInitializeEntityBase.h"

namespace GameLoading {

class PrefabGameInitializeEntity : public PrefabGameInitializeEntityBase {
    ENGINE_CLASS_IN("GameLoading", PrefabGameInitializeEntity, PrefabGameInitializeEntityBase)

public:
    static void DeclareFields(engine::FieldList<PrefabGameInitializeEntity>& fields);
    std::string LoadingInfo() const override;

protected:
    engine::Task<> Load() override;

    // May be empty: LoadingInfo then returns an empty string and LoadPrefab logs an error.
    engine::Ref<engine::GameObject> _prefab;
};

}  // namespace GameLoading
