/*
 * Loads, unloads and numbers a level entry, leaving the loading itself to the entry's resource
 * link.
 */
#include "game/locations/CommonLevelInfo.h"

#include "engine/core/FieldCodec.h"
#include "game/levels/CommonLevel.h"

void CommonLevelInfo::DeclareFields(engine::FieldList<CommonLevelInfo>& fields) {
    fields.Add("Number", &CommonLevelInfo::Number)
        .Add("Name", &CommonLevelInfo::Name)
        .Add("Type", &CommonLevelInfo::Type)
        .Add("LevelPrefabAsset", &CommonLevelInfo::LevelPrefabAsset)
        .Add("_lastGuid", &CommonLevelInfo::_lastGuid);
}

// The lookup loads the template first if the link has not done so yet.
CommonLevel* CommonLevelInfo::Load() { return LevelPrefabAsset.GetLoadedAssetAs<CommonLevel>(); }

engine::Task<CommonLevel*> CommonLevelInfo::LoadAsync() {
    co_await LevelPrefabAsset.LoadAsyncTask();
    // A load that found nothing must not be retried synchronously by the lookup below.
    if (!LevelPrefabAsset.IsLoaded()) co_return nullptr;
    // The template is loaded by now, so this only looks up the component; null means that the root
    // has none.
    co_return LevelPrefabAsset.GetLoadedAssetAs<CommonLevel>();
}

void CommonLevelInfo::Dispose() { LevelPrefabAsset.Dispose(); }

void CommonLevelInfo::Refresh(int number, bool /*isForce*/) {
    Number = number;
    // An empty link leaves the field alone, so the last known GUID outlives a cleared link.
    if (!LevelPrefabAsset.AssetGuid.empty()) _lastGuid = LevelPrefabAsset.AssetGuid;
}
