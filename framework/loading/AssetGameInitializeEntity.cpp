#include "framework/loading/AssetGameInitializeEntity.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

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
    co_await _asset.LoadAsyncTask();
    // Read without LoadedAsset(): after a load that found nothing it would try again at once.
    co_await LoadPrefab(_asset.IsLoaded() ? dynamic_cast<engine::GameObject*>(_asset.LoadedAsset()) : nullptr);
    co_await GameInitializeEntityBase::Load();
}

}  // namespace GameLoading
