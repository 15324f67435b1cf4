/*
 * Registers the step list asset and declares its single field, the ordered steps, under the name
 * InitializeEntities.
 */
#include "framework/loading/GameInitializeSettings.h"

#include "engine/core/FieldCodec.h"

namespace GameLoading {

ENGINE_REGISTER(GameInitializeSettings);

void GameInitializeSettings::DeclareFields(engine::FieldList<GameInitializeSettings>& fields) {
    fields.Add("InitializeEntities", &GameInitializeSettings::InitializeEntities);
}

}  // namespace GameLoading
