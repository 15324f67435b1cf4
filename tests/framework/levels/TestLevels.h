#pragma once
// The framework's own tests have no action-game layer: these stand in for its level, its
// locations settings and its levels manager behind the framework's narrow interfaces. The
// manager registers the interface's hooks for this test binary; nothing here builds levels, a
// test hands a level over with SetCurrentLevel.
#include <string>
#include <utility>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "framework/levels/ICommonLevelsManager.h"
#include "framework/singletons/DataSaverMonoBehaviour.h"
#include "framework/camera/CameraController.h"

class TestLevel : public engine::Behaviour, public ICommonLevel {
    ENGINE_CLASS(TestLevel, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<TestLevel>& fields);

    ::CameraController* CameraController() const override { return _cameraController.Get(); }
    engine::Transform* SpawnObjectsRoot() const override { return _spawnObjectsRoot.Get(); }
    engine::Transform* PlayableGameCenterPoint() const override;

private:
    engine::Ref<::CameraController> _cameraController;
    engine::Ref<engine::Transform> _spawnObjectsRoot;
};

class TestLocationsSettings : public engine::Asset, public ICommonLocationsSettings {
    ENGINE_CLASS(TestLocationsSettings, engine::Asset)

public:
    using Location = std::vector<std::string>;

    void SetLocations(std::vector<Location> tutorial, std::vector<Location> main) {
        _tutorial = std::move(tutorial);
        _main = std::move(main);
    }
    int DistinctLocationsCount() const override { return static_cast<int>(_tutorial.size() + _main.size()); }
    // Tutorial location `index`, else the main ones repeating.
    std::vector<std::string> LevelNamesAt(int index) const override;

private:
    std::vector<Location> _tutorial;
    std::vector<Location> _main;
};

class TestLevelsManager : public DataSaverMonoBehaviour<TestLevelsManager>, public ICommonLevelsManager {
    ENGINE_CLASS(TestLevelsManager, DataSaverMonoBehaviour<TestLevelsManager>)

public:
    void SaveData() override {}
    void LoadData() override {}

    ICommonLevel* CurrentLevel() const override { return _currentLevel.Get(); }
    ::CurrentLevelAnalyticsInfo CurrentLevelAnalytics() const override { return _currentLevelAnalytics; }
    const ICommonLocationsSettings* CurrentLocationsSettings() const override { return _locations.Get(); }

    void SetCurrentLevel(TestLevel* level, ::CurrentLevelAnalyticsInfo analytics = {}) {
        _currentLevel = level;
        _currentLevelAnalytics = std::move(analytics);
    }
    void SetCurrentLocationsSettings(TestLocationsSettings* locations) { _locations = locations; }

private:
    engine::Ref<TestLevel> _currentLevel;
    ::CurrentLevelAnalyticsInfo _currentLevelAnalytics;
    engine::Ref<TestLocationsSettings> _locations;
};
