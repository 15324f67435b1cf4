#pragma once
// Stand-in for the owner of the level being played: the current level, its analytics record
// and the locations settings. Nothing here builds levels; whoever builds one (a test, later
// the level road) hands it over with SetCurrentLevel. A destroyed level counts as none.
// The locations settings come from the template's "_currentLocationsSettings" field until
// the real manager takes them from the settings registry.
#include "framework/singletons/DataSaverMonoBehaviour.h"
#include "framework/standins/CommonLevel.h"
#include "framework/standins/CommonLocationsSettings.h"
#include "framework/statistics/CurrentLevelAnalyticsInfo.h"

class CommonLevelsManager : public DataSaverMonoBehaviour<CommonLevelsManager> {
    ENGINE_CLASS(CommonLevelsManager, DataSaverMonoBehaviour<CommonLevelsManager>)

public:
    static void DeclareFields(engine::FieldList<CommonLevelsManager>& fields);

    void SaveData() override {}
    void LoadData() override {}

    CommonLevel* CurrentLevel() const { return _currentLevel.Get(); }
    template <class T>
    T* GetCurrentLevel() const {
        return dynamic_cast<T*>(CurrentLevel());
    }
    CommonLocationsSettings* CurrentLocationsSettings() const { return _currentLocationsSettings.Get(); }
    // A copy.
    ::CurrentLevelAnalyticsInfo CurrentLevelAnalytics() const { return _currentLevelAnalytics; }

    void SetCurrentLevel(CommonLevel* level, ::CurrentLevelAnalyticsInfo analytics = {}) {
        _currentLevel = level;
        _currentLevelAnalytics = std::move(analytics);
    }
    void SetCurrentLocationsSettings(CommonLocationsSettings* settings) { _currentLocationsSettings = settings; }

private:
    engine::Ref<CommonLevel> _currentLevel;
    ::CurrentLevelAnalyticsInfo _currentLevelAnalytics;
    engine::Ref<CommonLocationsSettings> _currentLocationsSettings;
};
