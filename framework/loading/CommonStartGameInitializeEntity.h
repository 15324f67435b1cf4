#pragma once
// The framework's own step: switches multi-touch off, sets the target frame rate to 60 and the
// vertical-sync count to 0, then forces creation of the core managers in their fixed order.
#include "framework/loading/GameInitializeEntityBase.h"

namespace GameLoading {

class CommonStartGameInitializeEntity : public GameInitializeEntityBase {
    ENGINE_CLASS_IN("GameLoading", CommonStartGameInitializeEntity, GameInitializeEntityBase)

protected:
    engine::Task<> Load() override;
};

}  // namespace GameLoading
