#pragma once
// The scene context: the current level's camera, spawn root, playable centre point and camera
// controller, the current level's analytics record, the display texts and the device settings.
// The level properties are none while there is no current level (or no levels manager); they
// never create the levels manager. Made from the template at "Prefabs/GameContainer".
#include "framework/singletons/SingletonMonoBehaviourResource.h"
#include "engine/render/Camera.h"
#include "framework/camera/CameraController.h"
#include "framework/statistics/CurrentLevelAnalyticsInfo.h"
#include "framework/values/DeviceSpecificSettingsStorage.h"
#include "framework/values/TextsSettings.h"

class GameContainer : public SingletonMonoBehaviourResource<GameContainer> {
    ENGINE_CLASS(GameContainer, SingletonMonoBehaviourResource<GameContainer>)

public:
    static void DeclareFields(engine::FieldList<GameContainer>& fields);

    // Takes the weak-device flag from the device settings when there are any.
    void Initialize() override;

    // Null when the template names none.
    ::TextsSettings* TextsSettings() const { return _textsSettings.Get(); }
    // The store of the running platform; null when the template names none.
    DeviceSpecificSettingsStorage* DeviceSpecificSettings() const { return _deviceSpecificSettings.Value().Get(); }
    bool ShouldChangeFixedDeltaTimeInTimeManager() const { return _shouldChangeFixedDeltaTimeInTimeManager; }
    bool IsWeakDevice() const { return _isWeakDevice; }
    void SetIsWeakDevice(bool value) { _isWeakDevice = value; }

    virtual engine::Camera* MainCamera() const;
    virtual engine::Transform* DefaultSpawnObjectsRoot() const;
    virtual engine::Transform* PlayableGameCenterPoint() const;
    virtual ::CameraController* CameraController() const;
    // The levels manager's record while a level exists, else the last record saved.
    virtual ::CurrentLevelAnalyticsInfo CurrentLevelAnalyticsInfo() const;

private:
    engine::Ref<::TextsSettings> _textsSettings;
    MultiPlatformDeviceSpecificSettingsStorage _deviceSpecificSettings;
    bool _shouldChangeFixedDeltaTimeInTimeManager = true;
    bool _isWeakDevice = false;
};
