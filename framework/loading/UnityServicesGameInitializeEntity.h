#pragma once
// Waits for the game services to report readiness.
#include "framework/loading/GameInitializeEntityBase.h"

namespace GameLoading {

class UnityServicesGameInitializeEntity : public GameInitializeEntityBase {
    ENGINE_CLASS_IN("GameLoading", UnityServicesGameInitializeEntity, GameInitializeEntityBase)

protected:
    engine::Task<> Load() override;
};

}  // namespace GameLoading
