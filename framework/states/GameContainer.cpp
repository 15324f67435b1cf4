#include "framework/states/GameContainer.h"

#include "framework/standins/CommonLevelsManager.h"
#include "framework/statistics/StatisticsManager.h"

ENGINE_REGISTER(GameContainer);

namespace {

// The current level without creating the levels manager.
CommonLevel* CurrentLevel() {
    if (!CommonLevelsManager::HasInstance()) return nullptr;
    const CommonLevelsManager* levels = CommonLevelsManager::Instance();
    return levels != nullptr ? levels->CurrentLevel() : nullptr;
}

}  // namespace

void GameContainer::DeclareFields(engine::FieldList<GameContainer>& fields) {
    fields.Add("_textsSettings", &GameContainer::_textsSettings)
        .Add("_deviceSpecificSettings", &GameContainer::_deviceSpecificSettings)
        .Add("_shouldChangeFixedDeltaTimeInTimeManager", &GameContainer::_shouldChangeFixedDeltaTimeInTimeManager);
}

void GameContainer::Initialize() {
    SingletonMonoBehaviourResource::Initialize();
    if (DeviceSpecificSettingsStorage* storage = DeviceSpecificSettings())
        _isWeakDevice = storage->CurrentDeviceSpecific().ShouldConsiderWeak;
}

engine::Camera* GameContainer::MainCamera() const {
    ::CameraController* controller = CameraController();
    return controller != nullptr ? controller->CurrentCamera() : nullptr;
}

engine::Transform* GameContainer::DefaultSpawnObjectsRoot() const {
    CommonLevel* level = CurrentLevel();
    return level != nullptr ? level->SpawnObjectsRoot() : nullptr;
}

engine::Transform* GameContainer::PlayableGameCenterPoint() const {
    CommonLevel* level = CurrentLevel();
    return level != nullptr ? level->PlayableGameCenterPoint() : nullptr;
}

::CameraController* GameContainer::CameraController() const {
    CommonLevel* level = CurrentLevel();
    return level != nullptr ? level->CameraController() : nullptr;
}

::CurrentLevelAnalyticsInfo GameContainer::CurrentLevelAnalyticsInfo() const {
    if (CurrentLevel() != nullptr) return CommonLevelsManager::Instance()->CurrentLevelAnalytics();
    return StatisticsManager::Instance().LastLevelAnalyticsInfo();
}
