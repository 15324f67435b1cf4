#pragma once
// The one owner of the level being played: a build chooses the level (the request's, else the
// saved place's), destroys the previous one, applies the location's look, instantiates and
// initialises the template's copy and rebuilds its analytics record; StartLevel starts it; its
// finish moves the counters and the saved place; "level_start" and "level_finish" go to
// analytics. A pause during play saves the seconds and progress, and the next run's first build
// reports that level as left ("leave") once. A build that cannot produce its level logs one
// error line, answers false, leaves no half-built level and reports no "leave". Synchronous builds
// complete before they return; of two overlapping asynchronous builds the later one wins. At
// most one level is the manager's; a destroyed level counts as none. Main thread only.
#include <optional>

#include "ads/analytics/AnalyticsParameters.h"
#include "engine/core/Task.h"
#include "engine/math/Color.h"
#include "framework/levels/ICommonLevelsManager.h"
#include "framework/singletons/DataSaverMonoBehaviour.h"
#include "framework/statistics/CurrentLevelAnalyticsInfo.h"
#include "framework/statistics/LastCommonLevelSavedProgressInfo.h"
#include "game/levels/CommonCreateLevelInfo.h"
#include "game/levels/CommonLevel.h"
#include "game/locations/CommonLocationsSettings.h"

class CommonLevelsManager : public DataSaverMonoBehaviour<CommonLevelsManager>, public ICommonLevelsManager {
    ENGINE_CLASS(CommonLevelsManager, DataSaverMonoBehaviour<CommonLevelsManager>)

public:
    // Takes the locations settings from the settings registry and checks them.
    void Initialize() override;
    // While a level is played: its seconds and progress, as the level left unfinished.
    void SaveData() override;
    void LoadData() override {}
    // True when the request's level was built (or none was asked for).
    virtual engine::Task<bool> CreateLevel(std::optional<CommonCreateLevelInfo> createLevelInfo = std::nullopt);
    virtual void DestroyCurrentLevel();
    virtual engine::Task<bool> CreateNewLevel(CommonCreateLevelInfo createLevelInfo);
    virtual void PostLevelCreated() {}
    // Reports the current level as restarted and builds the saved place again.
    virtual engine::Task<bool> RestartLevel();
    // Without a level: a warning and nothing else.
    virtual void StartLevel();
    virtual void DisposeCurrentLevel();
    virtual void CurrentLevelOnOnLevelFinished(CommonLevelFinishInfo& info);
    virtual void EditStartEventData(AnalyticsParameters& /*parameters*/) {}
    virtual void EditFinishEventData(AnalyticsParameters& /*parameters*/) {}
    // The record the finish reports; unchanged here.
    virtual CurrentLevelAnalyticsInfo EditFinishAnalyticsProgress(CurrentLevelAnalyticsInfo analyticsInfo) { return analyticsInfo; }

    // Builds with ShouldLoadAsync set (Default() when given none).
    engine::Task<bool> CreateLevelAsync(std::optional<CommonCreateLevelInfo> createLevelInfo = std::nullopt);
    // The background of the current level camera; nothing without one.
    void SetCameraColor(engine::Color color);

    CommonLevel* CurrentLevel() const override { return _currentLevel.Get(); }
    template <class T>
    T* GetCurrentLevel() const {
        return dynamic_cast<T*>(CurrentLevel());
    }
    CommonLocationsSettings* CurrentLocationsSettings() const override { return _currentLocationsSettings.Get(); }
    ::CurrentLevelAnalyticsInfo CurrentLevelAnalytics() const override { return _currentLevelAnalytics; }
    int CompleteLevelTime() const { return _completeLevelTime; }
    void SetCompleteLevelTime(int seconds) { _completeLevelTime = seconds; }
    // The last asynchronous template load; empty after synchronous ones.
    const engine::Task<CommonLevel*>& LoadLevelTask() const { return _loadLevelTask; }
    // The level and location of the last build; null once the settings asset is gone.
    CommonLevelInfo* CurrentLevelInfo() const { return _currentLocationsSettings ? _currentLevelInfo : nullptr; }
    CommonLocationInfo* CurrentLocationInfo() const { return _currentLocationsSettings ? _currentLocationInfo : nullptr; }
    bool IsReplayLevel() const { return _currentCreateLevelInfo.IsLevelReplay; }

    // The instance if it is a T (reading it creates the manager).
    template <class T>
    static T* SpecificInstance() {
        return dynamic_cast<T*>(Instance());
    }

private:
    // Saves the record's progress for the current level, then sends "level_finish".
    void InvokeFinishEvent(CurrentLevelAnalyticsInfo record);
    // The build's level template, or null after one error line.
    engine::Task<CommonLevel*> LoadTemplate(CommonLevelInfo& level, const CommonLocationInfo& location, bool async);
    void ApplyLocationLook(const CommonLocationInfo& location, CommonLevelCreateConfig config);
    void RebuildAnalyticsRecord(CommonLevel& level, const CommonLevel& levelTemplate);
    // Reports a level left unfinished in an earlier run, once.
    void ReportLeftLevel();

    engine::Ref<CommonLevel> _currentLevel;
    ::CurrentLevelAnalyticsInfo _currentLevelAnalytics;
    CommonCreateLevelInfo _currentCreateLevelInfo;
    LastCommonLevelSavedProgressInfo _currentLevelProgressInfo = LastCommonLevelSavedProgressInfo::Empty;
    engine::Ref<CommonLocationsSettings> _currentLocationsSettings;
    engine::Task<CommonLevel*> _loadLevelTask;
    int _completeLevelTime = 0;
    CommonLevelInfo* _currentLevelInfo = nullptr;
    CommonLocationInfo* _currentLocationInfo = nullptr;
    engine::EventToken _finishSubscription;
    // Counts builds, so that an asynchronous build overtaken by a later one gives up.
    int _buildCount = 0;
};
