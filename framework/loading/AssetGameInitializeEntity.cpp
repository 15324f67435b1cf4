#include "framework/loading/AssetGameInitializeEntity.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace GameLoading {

ENGINE_REGISTER(AssetGameInitializeEntity);

void AssetGameInitializeEntity::DeclareFields(engine::FieldList<AssetGameInitializeEntity>& fields) {
    fields.Add("_asset", &AssetGameInitializeEntity::_asset);
}

engine::Task<> AssetGameInitializeEntity::Load() {
    if (_asset.IsEmpty()) {
        // Logged and finished: a step that never finished would hold start-up for good.
        engine::LogError("Asset is empty in " + GetName());
        co_await GameInitializeEntityBase::Load();
        co_return;
    }
    engine::Object* loaded = co_await _asset.LoadAsync(engine::Object::StaticClass());
    co_await LoadPrefab(dynamic_cast<engine::GameObject*>(loaded));
    co_await GameInitializeEntityBase::Load();
}

}  // namespace GameLoading
