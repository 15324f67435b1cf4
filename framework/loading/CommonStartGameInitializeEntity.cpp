#include "framework/loading/CommonStartGameInitializeEntity.h"

#include "engine/core/Runtime.h"
#include "framework/currencies/MainMoneyHandler.h"
#include "framework/screens/ScreensManager.h"
#include "framework/levels/ICommonLevelsManager.h"
#include "framework/states/GameContainer.h"
#include "framework/states/GameStateManager.h"

namespace GameLoading {

ENGINE_REGISTER(CommonStartGameInitializeEntity);

engine::Task<> CommonStartGameInitializeEntity::Load() {
    engine::ApplicationState& app = engine::Runtime::Current().App();
    app.multiTouchEnabled = false;
    app.targetFrameRate = 60;
    app.vSyncCount = 0;
    // The core managers in their fixed order; the ones not built yet are named in their place.
    // A missing mandatory template stops start-up with its own message; the others are still
    // created so that every missing one is reported in the same run.
    // The levels manager belongs to the action game's layer; without that layer linked in
    // (the framework's own tests) there is none to create.
    ICommonLevelsManager::Create();
    // NetworkManager
    // SessionManager
    if (GameStateManager* states = GameStateManager::Instance()) states->DummyCall();
    if (GameContainer* container = GameContainer::Instance()) container->DummyCall();
    Quenlow::ResourcesFramework::Demo::MainMoneyHandler::Instance().DummyCall();
    // ToastManager
    if (ScreensManager* screens = ScreensManager::Instance()) screens->DummyCall();
    // RateManager
    return GameInitializeEntityBase::Load();
}

}  // namespace GameLoading
