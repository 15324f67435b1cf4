#include "framework/loading/CommonStartGameInitializeEntity.h"

#include "engine/core/Runtime.h"

namespace GameLoading {

ENGINE_REGISTER(CommonStartGameInitializeEntity);

engine::Task<> CommonStartGameInitializeEntity::Load() {
    engine::ApplicationState& app = engine::Runtime::Current().App();
    app.multiTouchEnabled = false;
    app.targetFrameRate = 60;
    app.vSyncCount = 0;
    // The core managers are created here in this order as they are built:
    // CommonLevelsManager, NetworkManager, SessionManager, GameStateManager, GameContainer,
    // MainMoneyHandler, ToastManager, ScreensManager, RateManager.
    return GameInitializeEntityBase::Load();
}

}  // namespace GameLoading
