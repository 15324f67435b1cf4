/*
 * Answers questions about the running level by asking the existing levels manager on each call, so
 * nothing is cached and a level change shows at once. Each step down the chain from manager to
 * level to controller to camera passes null on. Only the weak-device flag is stored, filled in by
 * Initialize.
 */
#include "framework/states/GameContainer.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Transform.h"
#include "framework/levels/ICommonLevelsManager.h"
#include "framework/statistics/StatisticsManager.h"

ENGINE_REGISTER(GameContainer);

namespace {

// The current level without creating the levels manager.
ICommonLevel* CurrentLevel() {
    const ICommonLevelsManager* levels = ICommonLevelsManager::Existing();
    return levels != nullptr ? levels->CurrentLevel() : nullptr;
}

}  // namespace

void GameContainer::DeclareFields(engine::FieldList<GameContainer>& fields) {
    fields.Add("_textsSettings", &GameContainer::_textsSettings)
        .Add("_deviceSpecificSettings", &GameContainer::_deviceSpecificSettings)
        .Add("_shouldChangeFixedDeltaTimeInTimeManager", &GameContainer::_shouldChangeFixedDeltaTimeInTimeManager);
}

// FinishCreate calls this only while the app is playing; otherwise, or without a settings store,
// the flag keeps its default of false until SetIsWeakDevice changes it.
void GameContainer::Initialize() {
    SingletonMonoBehaviourResource::Initialize();
    if (DeviceSpecificSettingsStorage* storage = DeviceSpecificSettings())
        _isWeakDevice = storage->CurrentDeviceSpecific().ShouldConsiderWeak;
}

// Goes through the virtual CameraController(), so a subclass that overrides that one also changes
// the camera returned here.
engine::Camera* GameContainer::MainCamera() const {
    ::CameraController* controller = CameraController();
    return controller != nullptr ? controller->CurrentCamera() : nullptr;
}

engine::Transform* GameContainer::DefaultSpawnObjectsRoot() const {
    ICommonLevel* level = CurrentLevel();
    return level != nullptr ? level->SpawnObjectsRoot() : nullptr;
}

engine::Transform* GameContainer::PlayableGameCenterPoint() const {
    ICommonLevel* level = CurrentLevel();
    return level != nullptr ? level->PlayableGameCenterPoint() : nullptr;
}

::CameraController* GameContainer::CameraController() const {
    ICommonLevel* level = CurrentLevel();
    return level != nullptr ? level->CameraController() : nullptr;
}

::CurrentLevelAnalyticsInfo GameContainer::CurrentLevelAnalyticsInfo() const {
    // Existing() needs no null check of its own here, because CurrentLevel() is non-null only when
    // the manager exists.
    if (CurrentLevel() != nullptr) return ICommonLevelsManager::Existing()->CurrentLevelAnalytics();
    return StatisticsManager::Instance().LastLevelAnalyticsInfo();
}
