#pragma once
// Loads an object template through an asset link and adopts its singletons.
#include "framework/assets/ResourceAssetLink.h"
#include "framework/loading/PrefabGameInitializeEntityBase.h"

namespace GameLoading {

class AssetGameInitializeEntity : public PrefabGameInitializeEntityBase {
    ENGINE_CLASS_IN("GameLoading", AssetGameInitializeEntity, PrefabGameInitializeEntityBase)

public:
    static void DeclareFields(engine::FieldList<AssetGameInitializeEntity>& fields);
    std::string LoadingInfo() const override { return _asset.Name(); }

protected:
    engine::Task<> Load() override;

    Quenlow::ResourcesFramework::ResourceAssetLink _asset;
};

}  // namespace GameLoading
