/*
 * Keeps player statistics in the save store and checks them when loading and, for most, when
 * saving. Level records are also held in memory in two maps with the same keys: the parsed records
 * and their finished JSON texts. Initialize fills both, and has to run before SaveLevelProgress,
 * which writes the whole map from those texts. Faulty saved values are replaced by usable ones and
 * logged through ReportOnce, once per key until Written reports a new save of that key.
 */
#include "framework/statistics/StatisticsManager.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/save/SaveStore.h"
#include "engine/text/Excerpt.h"
#include "engine/text/TextFormat.h"
#include "framework/levels/ICommonLevelsManager.h"
#include "framework/states/GameContainer.h"
#include "framework/values/TextsSettings.h"

namespace {

engine::SaveStore& Store() { return engine::Runtime::Current().Save(); }

// A few records are named in the log line; a forged map may hold thousands of bad ones.
constexpr int MaxNamedRecords = 3;

// Checked before saving because JSON has no NaN or infinity: the library would write null, which
// later reads back as "is not a number".
bool IsFinite(const CommonLevelSaveInfo& info) { return std::isfinite(info.Progress) && std::isfinite(info.Time); }

// One member of the saved map as it stands in the map's compact JSON text. Joined in key
// order they give the same text as dumping the whole map, so a record re-dumps one member.
std::string MemberText(const std::string& name, const CommonLevelSaveInfo& info) {
    // A level name with invalid UTF-8 would make the default dump throw; with this handler the bad
    // bytes become replacement characters. A finished level gives
    // "Level1":{"IsCompleted":true,"Progress":1.0,"Time":0.0}, its fields in key order.
    constexpr auto replace = nlohmann::json::error_handler_t::replace;
    return nlohmann::json(name).dump(-1, ' ', false, replace) + ":" + info.ToJson().dump(-1, ' ', false, replace);
}

}  // namespace

void StatisticsManager::Initialize() {
    Singleton::Initialize();
    // Loading comes first, because the decision to migrate depends on whether any record was
    // found.
    KeepLevelsProgress(LevelsProgress());
    // Only the published levels manager counts: one still being created answers false here.
    if (!_levelsProgress.empty() || ICommonLevelsManager::Existing() == nullptr) return;
    // Reached when no record was loaded, either because none was saved or because the saved value
    // held no usable one. Progress is then rebuilt from the saved location and level indexes.
    MigrateLevelsProgress();
}

// Parses the saved map afresh on each call and leaves the records in memory alone; Initialize
// hands the result to KeepLevelsProgress.
std::map<std::string, CommonLevelSaveInfo> StatisticsManager::LevelsProgress() {
    const nlohmann::json saved = Store().Load(LevelsProgressKey, nlohmann::json::object());
    std::map<std::string, CommonLevelSaveInfo> result;
    if (!saved.is_object()) {
        ReportOnce(LevelsProgressKey,
                   "Statistics: saved 'common_levels_progress' is not a map of level records; no level has a record");
        return result;
    }
    int unreadable = 0;
    std::string named;
    // The limit counts accepted records, so members that are not objects do not use it up.
    for (auto it = saved.begin(); it != saved.end() && result.size() < MaxSavedLevelRecords; ++it) {
        std::string problems;
        const CommonLevelSaveInfo info = CommonLevelSaveInfo::FromJson(it.value(), problems);
        // The counter goes up for every faulty record, but only the first three are described.
        // With five faulty ones the message says 5, names three and ends the list with "; ...".
        if (!problems.empty() && ++unreadable <= MaxNamedRecords)
            named += engine::Format("{0}{1}: {2}", named.empty() ? "" : "; ", engine::Excerpt(it.key()), problems);
        // Something that is not a record at all carries nothing worth keeping.
        if (it.value().is_object()) result.emplace(it.key(), info);
    }
    std::string faults;
    if (unreadable > 0)
        faults = engine::Format("{0} level record(s) could not be read whole ({1}{2}), their readable values are kept",
                                unreadable, named, unreadable > MaxNamedRecords ? "; ..." : "");
    // Both conditions are needed: a map of exactly the limit lost nothing, and a larger one may
    // have stayed under it because some members were not records. This text can follow the one
    // about unreadable records in the same message.
    if (result.size() == MaxSavedLevelRecords && saved.size() > MaxSavedLevelRecords)
        faults += engine::Format("{0}only the first {1} of {2} records are kept", faults.empty() ? "" : "; ",
                                 MaxSavedLevelRecords, saved.size());
    if (!faults.empty()) ReportOnce(LevelsProgressKey, "Statistics: saved 'common_levels_progress': " + faults);
    return result;
}

// All or nothing: one record with a non-finite number refuses the whole map before anything is
// written.
void StatisticsManager::SetLevelsProgress(const std::map<std::string, CommonLevelSaveInfo>& value) {
    for (const auto& [name, info] : value) {
        if (IsFinite(info)) continue;
        engine::LogError(
            engine::Format("Statistics: refused to save the level records: the record of '{0}' holds a non-finite number", name));
        return;
    }
    std::map<std::string, std::string> members;
    for (const auto& [name, info] : value) members.emplace(name, MemberText(name, info));
    SaveLevelsProgress(members);
}

void StatisticsManager::KeepLevelsProgress(std::map<std::string, CommonLevelSaveInfo> records) {
    _levelsProgress = std::move(records);
    // Needed because emplace does not replace an existing key: without it an old text would
    // survive beside the new record and be saved in its place.
    _levelsProgressText.clear();
    for (const auto& [name, info] : _levelsProgress) _levelsProgressText.emplace(name, MemberText(name, info));
}

void StatisticsManager::SaveLevelsProgress(const std::map<std::string, std::string>& members) {
    // Two braces plus one comma per member, which is one more than needed for a filled map.
    // Members of 10 and 12 characters reserve 26 and produce 25, so the text is built without
    // growing.
    std::size_t length = 2;
    for (const auto& [name, member] : members) length += member.size() + 1;
    std::string text;
    text.reserve(length);
    text += '{';
    for (const auto& [name, member] : members) {
        // Longer than 1 means a member already follows the brace, so a comma is due. An empty map
        // gives {}.
        if (text.size() > 1) text += ',';
        text += member;
    }
    text += '}';
    Store().SaveJsonText(LevelsProgressKey, std::move(text));
    Written(LevelsProgressKey);
}

LastCommonLevelSavedProgressInfo StatisticsManager::LastStartedLevelInfo() {
    // The default is Empty in its saved form, so a player without this entry gets "none" and no
    // note.
    const nlohmann::json saved = Store().Load(LastStartedLevelInfoKey, LastCommonLevelSavedProgressInfo::Empty.ToJson());
    std::string problems;
    const LastCommonLevelSavedProgressInfo info = LastCommonLevelSavedProgressInfo::FromJson(saved, problems);
    if (problems.empty()) return info;
    // Half a record would report a level left with made-up numbers; none is the safe answer.
    ReportOnce(LastStartedLevelInfoKey, "Statistics: saved 'last_started_level_info' cannot be read (" + problems +
                                            "); no level counts as left unfinished");
    return LastCommonLevelSavedProgressInfo::Empty;
}

void StatisticsManager::SetLastStartedLevelInfo(const LastCommonLevelSavedProgressInfo& value) {
    // A non-finite progress would be saved as null, and the next load would then discard the time
    // along with it.
    if (!std::isfinite(value.Progress)) {
        engine::LogError("Statistics: refused to save 'last_started_level_info' with a non-finite progress");
        return;
    }
    Store().Save(LastStartedLevelInfoKey, value.ToJson());
    Written(LastStartedLevelInfoKey);
}

::AdType StatisticsManager::LastAdType() {
    const int saved = Store().Load(LastAdTypeKey, static_cast<int>(::AdType::None));
    // Checked as a number before the cast. The range relies on the enum running without gaps from
    // None to Banner; a kind added after Banner would be read as None until this bound moves.
    if (saved >= static_cast<int>(::AdType::None) && saved <= static_cast<int>(::AdType::Banner))
        return static_cast<::AdType>(saved);
    ReportOnce(LastAdTypeKey,
               engine::Format("Statistics: saved 'last_ad_type' is {0}, which is no ad type; None applies", saved));
    return ::AdType::None;
}

void StatisticsManager::SetLastAdType(::AdType value) {
    Store().Save(LastAdTypeKey, static_cast<int>(value));
    Written(LastAdTypeKey);
}

std::string StatisticsManager::LastAdPlacement() { return Store().Load(LastAdPlacementKey, ""); }

// Needs no call to Written, since LastAdPlacement reports nothing under this key.
void StatisticsManager::SetLastAdPlacement(const std::string& value) { Store().Save(LastAdPlacementKey, value); }

CurrentLevelAnalyticsInfo StatisticsManager::LastLevelAnalyticsInfo() {
    const nlohmann::json saved = Store().Load(LastLevelAnalyticsInfoKey, CurrentLevelAnalyticsInfo{}.ToJson());
    std::string problems;
    CurrentLevelAnalyticsInfo info = CurrentLevelAnalyticsInfo::FromJson(saved, problems);
    // A partly readable record is still returned here, unlike in LastStartedLevelInfo, where one
    // bad field discards the whole record.
    if (!problems.empty())
        ReportOnce(LastLevelAnalyticsInfoKey, "Statistics: saved 'current_Level_Analytics_Info' could not be read whole (" +
                                                  problems + "); those fields read as their defaults");
    return info;
}

void StatisticsManager::SetLastLevelAnalyticsInfo(const CurrentLevelAnalyticsInfo& value) {
    // Refusing keeps the record saved earlier; the value is neither corrected nor partly written.
    if (!std::isfinite(value.Progress)) {
        engine::LogError("Statistics: refused to save 'current_Level_Analytics_Info' with a non-finite progress");
        return;
    }
    Store().Save(LastLevelAnalyticsInfoKey, value.ToJson());
    Written(LastLevelAnalyticsInfoKey);
}

std::string StatisticsManager::PlayerName() {
    // The fallback is worked out on every call and is not saved here.
    std::string fallback;
    // Never creates the scene container: before it exists the texts' own default applies.
    if (GameContainer::HasInstance() && GameContainer::Instance()->TextsSettings() != nullptr)
        fallback = GameContainer::Instance()->TextsSettings()->PlayerDefaultName;
    else
        fallback = ::TextsSettings().PlayerDefaultName;
    return Store().Load(PlayerNameKey, fallback);
}

void StatisticsManager::SetPlayerName(const std::string& value) {
    Store().Save(PlayerNameKey, value);
    // Raised after the save, so a handler that calls PlayerName reads from a store already given
    // the new name. It is raised even when the name is the same as before.
    OnPlayerNameChanged.Raise();
}

// Answers from memory without touching the store. A level without a record gives Empty, the same
// as a record with no progress and no time.
CommonLevelSaveInfo StatisticsManager::ProgressForLevel(const std::string& levelName) const {
    const auto it = _levelsProgress.find(levelName);
    return it == _levelsProgress.end() ? CommonLevelSaveInfo::Empty : it->second;
}

void StatisticsManager::SaveLevelProgress(const std::string& levelName, const CommonLevelSaveInfo& progress) {
    // Has to come before ApplyLevelProgress, which would otherwise put the bad number into both
    // maps, from where later saves would write it.
    if (!IsFinite(progress)) {
        engine::LogError(
            engine::Format("Statistics: refused to record level '{0}': its progress or time is not a finite number", levelName));
        return;
    }
    // Nothing is written when the existing record wins. Otherwise the whole map is saved, though
    // only this level's text was rebuilt.
    if (ApplyLevelProgress(levelName, progress)) SaveLevelsProgress(_levelsProgressText);
}

// Changes memory only and returns whether it did, so a caller can apply many levels and save once.
bool StatisticsManager::ApplyLevelProgress(const std::string& levelName, const CommonLevelSaveInfo& progress) {
    const auto it = _levelsProgress.find(levelName);
    // A completed record gives way only to higher progress: at 1 it refuses 0.4 and also another
    // 1, so its first time stays. A record not yet completed is replaced by whatever comes, even
    // 0.2 after 0.6.
    if (it != _levelsProgress.end() && it->second.IsCompleted && !(progress.Progress > it->second.Progress)) return false;
    _levelsProgress.insert_or_assign(levelName, progress);
    // Must follow each change to the record map: saves are built from these texts, not from the
    // records.
    _levelsProgressText.insert_or_assign(levelName, MemberText(levelName, progress));
    return true;
}

void StatisticsManager::MigrateLevelsProgress() {
    const ICommonLevelsManager* levels = ICommonLevelsManager::Existing();
    const ICommonLocationsSettings* settings = levels != nullptr ? levels->CurrentLocationsSettings() : nullptr;
    // Covers both a missing manager and a manager without settings; nothing is marked or saved in
    // either case.
    if (settings == nullptr) {
        engine::LogWarning(
            "Statistics: the levels manager has no locations settings; the levels before the saved place are not marked "
            "completed");
        return;
    }
    const int locationIndex = CurrentLocationIndex();
    // Has to be 0 or more, because it is converted to an unsigned count below.
    const int levelIndex = CurrentLocationLevelIndex();
    // Past the tutorials the main locations repeat, so every index at or beyond this bound
    // names a location that a lower index has already marked whole; the saved index, which a
    // player may have edited, never sets the length of the loop.
    const int distinctLocations = std::max(settings->DistinctLocationsCount(), 0);
    // With 10 distinct locations and a saved place of location 3, level 2, locations 0 to 2 are
    // marked whole and then the first two levels of location 3. A saved location of 25 marks all
    // 10, and the partial step is skipped.
    const int wholeLocations = std::min(locationIndex, distinctLocations);
    for (int i = 0; i < wholeLocations; ++i) {
        const std::vector<std::string> names = settings->LevelNamesAt(i);
        MarkFirstLevelsCompleted(names, names.size());
    }
    if (locationIndex < distinctLocations) MarkFirstLevelsCompleted(settings->LevelNamesAt(locationIndex), static_cast<std::size_t>(levelIndex));
    // One save for the entire migration, as the marking steps above change only memory.
    SaveLevelsProgress(_levelsProgressText);
}

void StatisticsManager::MarkFirstLevelsCompleted(const std::vector<std::string>& levelNames, std::size_t count) {
    // A count beyond the list marks the whole list, so a level index too large for its location
    // does not read past the end.
    const std::size_t marked = std::min(count, levelNames.size());
    // A name that occurs twice is harmless: the second time its record is already completed with
    // progress 1, and the call changes nothing.
    for (std::size_t i = 0; i < marked; ++i) ApplyLevelProgress(levelNames[i], CommonLevelSaveInfo::CompletedDefault);
}

// Brings a saved count into 0..MaxSavedCount for the caller only; the stored number stays as it
// was until SaveCount replaces it.
int StatisticsManager::LoadCount(std::string_view key) {
    const int saved = Store().Load(key, 0);
    if (saved < 0) {
        ReportOnce(key, engine::Format("Statistics: saved '{0}' is {1}, below 0; 0 applies", key, saved));
        return 0;
    }
    if (saved > MaxSavedCount) {
        ReportOnce(key, engine::Format("Statistics: saved '{0}' is {1}, above {2}; {2} applies", key, saved, MaxSavedCount));
        return MaxSavedCount;
    }
    return saved;
}

void StatisticsManager::SaveCount(std::string_view key, int value) {
    // A value of -5 is saved as 0. The error is logged on each such call and not once per key,
    // since the value comes from the running code and not from the save.
    const int kept = std::clamp(value, 0, MaxSavedCount);
    if (kept != value) engine::LogError(engine::Format("Statistics: '{0}' cannot be {1}; {2} is saved", key, value, kept));
    Store().Save(key, kept);
    Written(key);
}

void StatisticsManager::ReportOnce(std::string_view key, const std::string& text) {
    // The insertion succeeds only for a key not yet in the set, so a getter called again and again
    // logs its fault once.
    if (_reportedKeys.emplace(key).second) engine::LogError(text);
}

// Called after a save so that a fault found later under the same key is logged again. A key that
// was never reported is left without effect.
void StatisticsManager::Written(std::string_view key) {
    const auto it = _reportedKeys.find(key);
    if (it != _reportedKeys.end()) _reportedKeys.erase(it);
}
