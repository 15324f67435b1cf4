#pragma once
// The player's persistent statistics. Every property reads the default save file at each read
// and writes it at each write, under its fixed key; the per-level progress map is the
// exception: it is loaded once in Initialize() and the in-memory copy is the authority from
// then on (writing LevelsProgress replaces the saved map only; SaveLevelProgress writes the
// in-memory map whole). IsAcceptedConsentFlow lives for the run only.
// Saved values are player-editable input: counters and indices read back as 0..MaxSavedCount,
// an unknown ad type as None, records field by field with unreadable fields at their
// defaults; each kind of fault is logged once per key until the key is written again.
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "framework/singletons/Singleton.h"
#include "framework/statistics/AdType.h"
#include "framework/statistics/CommonLevelSaveInfo.h"
#include "framework/statistics/CurrentLevelAnalyticsInfo.h"
#include "framework/statistics/LastCommonLevelSavedProgressInfo.h"

class StatisticsManager : public Singleton<StatisticsManager> {
public:
    static constexpr const char* ClassName = "StatisticsManager";
    // Leaves room for the callers' increments and for adding the two completed counters.
    static constexpr int MaxSavedCount = 1'000'000'000;
    // A saved progress map beyond this many records is cut when loaded.
    static constexpr std::size_t MaxSavedLevelRecords = 100'000;

    engine::Event<> OnPlayerNameChanged;

    // Loads the progress map, then, when it is empty and the levels manager already exists,
    // marks every level before the saved place completed (saves that predate the map).
    void Initialize() override;

    std::map<std::string, CommonLevelSaveInfo> LevelsProgress();
    void SetLevelsProgress(const std::map<std::string, CommonLevelSaveInfo>& value);

    int CompletedLevelsCount() { return LoadCount(CompletedLevelsCountKey); }
    void SetCompletedLevelsCount(int value) { SaveCount(CompletedLevelsCountKey, value); }
    int CompletedBonusLevelsCount() { return LoadCount(CompletedBonusLevelsCountKey); }
    void SetCompletedBonusLevelsCount(int value) { SaveCount(CompletedBonusLevelsCountKey, value); }
    int FullCompletedLevelsCount() { return CompletedLevelsCount() + CompletedBonusLevelsCount(); }
    int StartedLevelsCount() { return LoadCount(StartedLevelsCountKey); }
    void SetStartedLevelsCount(int value) { SaveCount(StartedLevelsCountKey, value); }
    int BattlesCount() { return LoadCount(BattlesCountKey); }
    void SetBattlesCount(int value) { SaveCount(BattlesCountKey, value); }
    int CurrentLocationIndex() { return LoadCount(CurrentLocationIndexKey); }
    void SetCurrentLocationIndex(int value) { SaveCount(CurrentLocationIndexKey, value); }
    int CurrentLocationLevelIndex() { return LoadCount(CurrentLocationLevelIndexKey); }
    void SetCurrentLocationLevelIndex(int value) { SaveCount(CurrentLocationLevelIndexKey, value); }
    int OpenedGettingSkinsScreenCount() { return LoadCount(OpenedGettingSkinsScreenCountKey); }
    void SetOpenedGettingSkinsScreenCount(int value) { SaveCount(OpenedGettingSkinsScreenCountKey, value); }
    int SpecialButtonCounter() { return LoadCount(SpecialButtonCounterKey); }
    void SetSpecialButtonCounter(int value) { SaveCount(SpecialButtonCounterKey, value); }

    LastCommonLevelSavedProgressInfo LastStartedLevelInfo();
    void SetLastStartedLevelInfo(const LastCommonLevelSavedProgressInfo& value);
    ::AdType LastAdType();
    void SetLastAdType(::AdType value);
    std::string LastAdPlacement();
    void SetLastAdPlacement(const std::string& value);
    CurrentLevelAnalyticsInfo LastLevelAnalyticsInfo();
    void SetLastLevelAnalyticsInfo(const CurrentLevelAnalyticsInfo& value);
    // Defaults to the display texts' player name of the scene container.
    std::string PlayerName();
    // Saves, then raises OnPlayerNameChanged.
    void SetPlayerName(const std::string& value);

    bool IsAcceptedConsentFlow() const { return _isAcceptedConsentFlow; }
    void SetIsAcceptedConsentFlow(bool value) { _isAcceptedConsentFlow = value; }

    // From the in-memory map; Empty for a level without a record.
    CommonLevelSaveInfo ProgressForLevel(const std::string& levelName) const;
    bool IsLevelComplete(const std::string& levelName) const { return ProgressForLevel(levelName).IsCompleted; }
    // A completed record is kept unless the new progress is greater; otherwise the record is
    // replaced and the whole map saved. Non-finite numbers are refused with an error line.
    void SaveLevelProgress(const std::string& levelName, const CommonLevelSaveInfo& progress);

private:
    static constexpr std::string_view LevelsProgressKey = "common_levels_progress";
    static constexpr std::string_view CompletedLevelsCountKey = "completed_levels_count";
    static constexpr std::string_view CompletedBonusLevelsCountKey = "completed_bonus_levels_count";
    static constexpr std::string_view StartedLevelsCountKey = "started_levels_count";
    static constexpr std::string_view BattlesCountKey = "battles_count";
    static constexpr std::string_view CurrentLocationIndexKey = "current_location_index";
    static constexpr std::string_view CurrentLocationLevelIndexKey = "current_location_level_index";
    static constexpr std::string_view OpenedGettingSkinsScreenCountKey = "opened_getting_skins_screen_count";
    static constexpr std::string_view SpecialButtonCounterKey = "special_button_counter";
    static constexpr std::string_view LastStartedLevelInfoKey = "last_started_level_info";
    static constexpr std::string_view LastAdTypeKey = "last_ad_type";
    static constexpr std::string_view LastAdPlacementKey = "last_ad_placement";
    static constexpr std::string_view LastLevelAnalyticsInfoKey = "current_Level_Analytics_Info";
    static constexpr std::string_view PlayerNameKey = "player_name";

    int LoadCount(std::string_view key);
    void SaveCount(std::string_view key, int value);
    // Logs once per key until the key is written again.
    void ReportOnce(std::string_view key, const std::string& text);
    void Written(std::string_view key);

    void MigrateLevelsProgress();
    void MarkFirstLevelsCompleted(const std::vector<std::string>& levelNames, std::size_t count);
    // The rule of SaveLevelProgress without the save; true when the record changed.
    bool ApplyLevelProgress(const std::string& levelName, const CommonLevelSaveInfo& progress);
    void KeepLevelsProgress(std::map<std::string, CommonLevelSaveInfo> records);
    // Writes the whole map from its members' texts, in key order.
    void SaveLevelsProgress(const std::map<std::string, std::string>& members);

    std::map<std::string, CommonLevelSaveInfo> _levelsProgress;
    // Each record's member of the saved JSON text, kept alongside so that a record costs one
    // member's conversion rather than the whole map's.
    std::map<std::string, std::string> _levelsProgressText;
    std::set<std::string, std::less<>> _reportedKeys;
    bool _isAcceptedConsentFlow = false;
};
