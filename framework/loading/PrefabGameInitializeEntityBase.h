#pragma once
// Steps that adopt singletons from an object template: the template is instantiated and each
// IGameInitializeEntity component found in it (by the search type) is told to create itself,
// one after the other, each waited on before the next.
#include "engine/core/GameObject.h"
#include "framework/loading/GameInitializeEntityBase.h"

namespace GameLoading {

enum class InitializeEntitySearchType { None = 0, Root = 1, Child = 2 };

class PrefabGameInitializeEntityBase : public GameInitializeEntityBase {
    ENGINE_CLASS_IN("GameLoading", PrefabGameInitializeEntityBase, GameInitializeEntityBase)

public:
    static void DeclareFields(engine::FieldList<PrefabGameInitializeEntityBase>& fields);

protected:
    engine::Task<> LoadPrefab(engine::GameObject* prefab);

    InitializeEntitySearchType _initializeEntitySearchType = InitializeEntitySearchType::Root;
};

}  // namespace GameLoading
