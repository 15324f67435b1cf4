/*
 * Copies the listed child templates under their parents in one guarded pass. The pass allows for
 * what a waking child may do in the middle of it: change the list or destroy the loader.
 */
#include "game/levels/CommonLevelChildLoader.h"

#include "engine/content/Instantiate.h"
#include "engine/core/FieldCodec.h"
#include "engine/log/Log.h"
#include "engine/text/TextFormat.h"
#include "game/levels/ChildPrefabEntity.h"

ENGINE_REGISTER(CommonLevelChildLoader);

void CommonLevelChildLoader::DeclareFields(engine::FieldList<CommonLevelChildLoader>& fields) {
    fields.Add("_childPrefabInfos", &CommonLevelChildLoader::_childPrefabInfos)
        .Add("_isPrefabsLoaded", &CommonLevelChildLoader::_isPrefabsLoaded)
        .Add("UnloadPrefabsFromLevelButtonField", &CommonLevelChildLoader::UnloadPrefabsFromLevelButtonField)
        .Add("LoadPrefabsToLevelButtonField", &CommonLevelChildLoader::LoadPrefabsToLevelButtonField);
}

void CommonLevelChildLoader::LoadPrefabsToLevel() {
    if (_isPrefabsLoaded) return;
    const engine::Ref<CommonLevelChildLoader> self(this);
    // Taken once, so entries that a waking child appends are not visited; the loop's second bound
    // ends the pass early if the list shrinks.
    const std::size_t count = _childPrefabInfos.size();
    // By index: a child's wake-up may touch this loader; the entry is copied before use.
    for (std::size_t i = 0; i < count && i < _childPrefabInfos.size(); ++i) {
        const DefaultChildPrefabInfo entry = _childPrefabInfos[i];
        ChildPrefabEntity* prefab = entry.Prefab.Get();
        if (prefab == nullptr) {
            engine::LogInfo(engine::Format("<color=red>Prefab lose index:{0}</color>", i));
            continue;
        }
        if (ChildPrefabEntity* child = engine::Instantiate(*prefab, entry.Parent.Get())) child->Load(entry);
        // The Ref is empty once a child has destroyed this loader; going on would touch freed
        // members, the flag below included.
        if (!self) return;
    }
    _isPrefabsLoaded = true;
}
