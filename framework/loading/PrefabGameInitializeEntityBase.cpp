/*
 * Instantiates a template and brings up the entries found on the copy, one at a time. The search
 * type decides where entries are looked for and whether the copy is moved to the objects that
 * outlive scene changes. Problems are logged and the task still completes, so a derived step can
 * go on to finish.
 */
#include "framework/loading/PrefabGameInitializeEntityBase.h"

#include "engine/content/Instantiate.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Runtime.h"
#include "engine/text/TextFormat.h"
#include "framework/singletons/Lifecycle.h"

namespace GameLoading {

ENGINE_REGISTER(PrefabGameInitializeEntityBase);

void PrefabGameInitializeEntityBase::DeclareFields(engine::FieldList<PrefabGameInitializeEntityBase>& fields) {
    fields.Add("_initializeEntitySearchType", &PrefabGameInitializeEntityBase::_initializeEntitySearchType);
}

engine::Task<> PrefabGameInitializeEntityBase::LoadPrefab(engine::GameObject* prefab) {
    if (prefab == nullptr) {
        engine::LogError("In prefab " + LoadingInfo() + " not found any IGameInitializeEntity");
        co_return;
    }
    const std::string templateName = prefab->GetName();
    engine::GameObject* copy = engine::Instantiate(*prefab);
    if (copy == nullptr) co_return;
    auto& scenes = engine::Runtime::Current().Scenes();
    // Entries are held as component handles: an entry destroyed while we wait is skipped.
    std::vector<engine::Ref<engine::Component>> entries;
    switch (_initializeEntitySearchType) {
        // The copy is only kept alive; no entry is searched for or created.
        case InitializeEntitySearchType::None:
            scenes.MoveToDontDestroyOnLoad(copy);
            co_return;
        case InitializeEntitySearchType::Root:
            // A handle is added even when the root has no such component; the loop below then
            // reports it.
            entries.emplace_back(dynamic_cast<engine::Component*>(copy->GetComponent<IGameInitializeEntity>()));
            break;
        case InitializeEntitySearchType::Child:
            scenes.MoveToDontDestroyOnLoad(copy);
            for (IGameInitializeEntity* entry : copy->GetComponentsInChildren<IGameInitializeEntity>(true))
                entries.emplace_back(dynamic_cast<engine::Component*>(entry));
            break;
    }
    // Only the Child search can leave the list empty, as Root adds exactly one handle.
    if (entries.empty()) engine::LogError("In prefab " + templateName + " not found any IGameInitializeEntity");
    for (const auto& handle : entries) {
        // Resolved at the entry's own turn, because earlier waits may have outlived it.
        auto* entry = dynamic_cast<IGameInitializeEntity*>(handle.Get());
        if (entry == nullptr) {
            engine::LogError("Prefab " + templateName + " should have component which nested from IGameInitializeEntity");
            // One unusable entry does not stop the ones after it.
            continue;
        }
        if (entry->IsCreated()) engine::LogError(engine::Format("{0} entities already created.", templateName));
        entry->CreateInitializeEntity();
        co_await entry->LoadingAwait();
    }
}

}  // namespace GameLoading
