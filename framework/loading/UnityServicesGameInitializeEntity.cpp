#include "framework/loading/UnityServicesGameInitializeEntity.h"

namespace GameLoading {

ENGINE_REGISTER(UnityServicesGameInitializeEntity);

engine::Task<> UnityServicesGameInitializeEntity::Load() {
    // The game-services stand-in reports readiness on the next frame.
    co_await engine::YieldFrame();
    co_await GameInitializeEntityBase::Load();
}

}  // namespace GameLoading
