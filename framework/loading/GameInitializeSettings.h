#pragma once
// An ordered list of start-up steps, as an entry point lists them.
#include <vector>

#include "framework/loading/GameInitializeEntityBase.h"

namespace GameLoading {

class GameInitializeSettings : public engine::Asset {
    ENGINE_CLASS_IN("GameLoading", GameInitializeSettings, engine::Asset)

public:
    static void DeclareFields(engine::FieldList<GameInitializeSettings>& fields);

    std::vector<engine::Ref<GameInitializeEntityBase>> InitializeEntities;
};

}  // namespace GameLoading
