/*
 * Drives a level from request to finish through coroutines that a later build can overtake.
 * CreateLevel completes the request, destroys the old level and hands a copy of the request to
 * CreateNewLevel, which waits for LoadTemplate and then copies, subscribes to and initialises the
 * level. After that wait it checks that the manager still exists and that the build number is
 * unchanged. _currentLevelAnalytics is the shared record: a build makes it, StartLevel sends it,
 * and the finish, restart and leave paths complete it for InvokeFinishEvent. Calls into a level
 * may destroy it, so it is held by Ref or looked up again.
 */
#include "game/levels/CommonLevelsManager.h"

#include "ads/analytics/AnalyticsManager.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "engine/content/Instantiate.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSettings.h"
#include "engine/text/NumberText.h"
#include "engine/text/StringHelpers.h"
#include "engine/text/TextFormat.h"
#include "framework/helpers/RendererUtils.h"
#include "framework/managers/GameManager.h"
#include "framework/statistics/AnalyticsKeys.h"
#include "framework/statistics/StatisticsManager.h"
#include "framework/values/LevelTypes.h"
#include "framework/values/MathUtils.h"

ENGINE_REGISTER(CommonLevelsManager);

namespace {

// How the framework reaches the manager: a read never creates it, the first start-up step does.
[[maybe_unused]] const bool hooksRegistered = ICommonLevelsManager::RegisterHooks(
    {[]() -> ICommonLevelsManager* { return CommonLevelsManager::HasInstance() ? CommonLevelsManager::Instance() : nullptr; },
     []() -> ICommonLevelsManager* { return CommonLevelsManager::Instance(); }});

using Keys = AnalyticsKeys::Levels::Parameters;
using Values = AnalyticsKeys::Levels::Values;

// Whole seconds, the fraction dropped.
int WholeSeconds(float seconds) {
    // Written as a negation so that NaN also gives 0; casting NaN to int is undefined.
    if (!(seconds > 0)) return 0;
    // INT_MAX becomes 2147483648 as a float, so the test needs >=; every smaller float fits an
    // int. 59.9 gives 59.
    if (seconds >= static_cast<float>(INT_MAX)) return INT_MAX;
    return static_cast<int>(seconds);
}

// The parameters that the start and finish events share. An unset optional is sent as an empty
// string, so the set of keys stays the same; InvokeFinishEvent adds progress, time and result.
AnalyticsParameters LevelParameters(const CurrentLevelAnalyticsInfo& record) {
    return {{Keys::Number, record.LevelNumber},
            {Keys::Level, record.LevelName.value_or("")},
            {Keys::Count, record.LevelCount},
            {Keys::Diff, record.LevelDiff.value_or("")},
            {Keys::Loop, record.LevelLoop},
            {Keys::Random, record.LevelRandom},
            {Keys::Type, record.LevelType.value_or("")},
            {Keys::GameMode, record.LevelGameMode.value_or("")}};
}

void SendAndFlush(const std::string& name, const AnalyticsParameters& parameters) {
    AnalyticsManager& analytics = AnalyticsManager::Instance();
    analytics.SendEvent(name, parameters, AnalyticsType::CustomEvents);
    analytics.ForceSendAllEvents();
}

std::string Describe(const CommonLevelInfo& level, const CommonLocationInfo& location) {
    return "level '" + level.Name + "' of location '" + location.LocationName + "'";
}

// The pass over the main levels the player is in, 1 while the tutorials are played.
int LevelLoop(CommonLocationsSettings* settings, int fullCompleted) {
    if (settings == nullptr) return 1;
    const int tutorial = settings->TutorialLevelsCount();
    const int main = settings->LevelsCount() - tutorial;
    // Without main levels (reported when the settings were checked) there is no pass to count.
    if (main <= 0) return 1;
    // With 12 levels, 2 of them tutorials, main is 10: 11 completed gives 0.9 and pass 1, 12
    // completed gives 1.0 and pass 2. The max keeps the count at pass 1 while fewer levels than
    // the tutorials are completed.
    const float passes = static_cast<float>(std::max(0, fullCompleted - tutorial)) / static_cast<float>(main);
    return MathUtils::RoundToInt(passes, ValueRoundType::RoundDown) + 1;
}

}  // namespace

void CommonLevelsManager::Initialize() {
    DataSaverMonoBehaviour::Initialize();
    _currentLocationsSettings = GameManager::GetConfig<CommonLocationsSettings>();
    if (CommonLocationsSettings* settings = CurrentLocationsSettings()) settings->Validate();
}

// Only a Started level is written. The finish handler clears the saved record, and a save after
// that must not bring the level back as one left unfinished.
void CommonLevelsManager::SaveData() {
    CommonLevel* level = CurrentLevel();
    if (level == nullptr || level->CurrentState() != CommonLevelState::Started) return;
    _currentLevelProgressInfo.Time = WholeSeconds(level->PlayTime());
    _currentLevelProgressInfo.Progress = level->Progress();
    StatisticsManager::Instance().SetLastStartedLevelInfo(_currentLevelProgressInfo);
}

engine::Task<bool> CommonLevelsManager::CreateLevel(std::optional<CommonCreateLevelInfo> createLevelInfo) {
    const engine::Ref<CommonLevelsManager> self(this);
    // Raised before anything can fail or wait, so a CreateNewLevel still waiting for its template
    // finds another number when it resumes and gives up, even if this build produces nothing.
    ++_buildCount;
    _currentCreateLevelInfo = createLevelInfo ? std::move(*createLevelInfo) : CommonCreateLevelInfo::Default();
    // A reference, so the location and level chosen below also land in the stored request. The
    // finish handler later reads IsLevelReplay from it.
    CommonCreateLevelInfo& stored = _currentCreateLevelInfo;
    if (stored.LocationInfo == nullptr || stored.LevelInfo == nullptr) {
        CommonLocationsSettings* settings = CurrentLocationsSettings();
        if (settings == nullptr) {
            // The missing settings asset was reported when the manager was made.
            engine::LogWarning("CommonLevelsManager: there are no locations settings to choose the level from; no level is built");
            co_return false;
        }
        // May move the saved place on; a null result was reported there.
        if (stored.LocationInfo == nullptr) stored.LocationInfo = settings->CurrentLocation();
        if (stored.LocationInfo == nullptr) co_return false;
        // Location and level are filled in separately: a request that names only a location gets
        // the level at the saved index within that location.
        if (stored.LevelInfo == nullptr) stored.LevelInfo = stored.LocationInfo->CurrentLevel();
        if (stored.LevelInfo == nullptr) {
            engine::LogError("CommonLevelsManager: location '" + stored.LocationInfo->LocationName +
                             "' has no levels; no level is built");
            co_return false;
        }
    }
    // A later build may replace the stored request while this one waits for its template.
    const CommonCreateLevelInfo request = stored;
    // Must come before CreateNewLevel: it unloads the template of _currentLevelInfo, which
    // CreateNewLevel then points at the new level.
    if (HasFlag(request.Config, CommonLevelCreateConfig::DestroyOldLevel)) DestroyCurrentLevel();
    if (HasFlag(request.Config, CommonLevelCreateConfig::CreateNewLevel)) {
        const bool built = co_await CreateNewLevel(request);
        // The Ref is tested first because the manager may have been destroyed during the wait; no
        // member may be used then.
        if (!self || !built) co_return false;
    }
    // Runs after the build because it starts from the analytics record that the build has just
    // made. A failed build returns earlier, so the saved record stays for a later one.
    ReportLeftLevel();
    co_return true;
}

void CommonLevelsManager::DestroyCurrentLevel() {
    // Held by Ref because disposing the level may destroy it, which the second check below
    // catches.
    const engine::Ref<CommonLevel> level(CurrentLevel());
    if (!level) return;
    DisposeCurrentLevel();
    if (level) engine::Object::Destroy(level->GetGameObject());
    // The object goes at the frame's flush point; it stops being the current level now.
    _currentLevel.Reset();
    // The template is unloaded only after its copy was disposed. CurrentLevelInfo gives null when
    // the settings asset is gone, so a pointer into that asset is not followed.
    if (CommonLevelInfo* info = CurrentLevelInfo()) info->Dispose();
}

void CommonLevelsManager::DisposeCurrentLevel() {
    const engine::Ref<CommonLevel> level(CurrentLevel());
    if (!level) return;
    level->Dispose();
    // Dispose may have destroyed the level together with its event, so the subscription is removed
    // only if the level is still there; the token is cleared either way.
    if (level) level->OnLevelFinished.Remove(_finishSubscription);
    _finishSubscription = {};
}

// Each setting has its own flag; one whose flag is missing keeps the value it had before this
// build.
void CommonLevelsManager::ApplyLocationLook(const CommonLocationInfo& location, CommonLevelCreateConfig config) {
    engine::RenderSettings& render = engine::CurrentRenderSettings();
    if (HasFlag(config, CommonLevelCreateConfig::ApplyLocationSkybox)) render.SetSkybox(location.SkyboxMaterial.Get());
    if (HasFlag(config, CommonLevelCreateConfig::ApplyLocationEnvironmentColor)) render.SetAmbientLight(location.EnvironmentColor);
    if (HasFlag(config, CommonLevelCreateConfig::ApplyLocationFog)) RendererUtils::Apply(location.FogConfiguration, -1);
}

// Each way to fail writes its own single error line and returns null, so callers stay silent.
// After the wait only the level, its link and the location are used, no member of the manager,
// which may be gone by then.
engine::Task<CommonLevel*> CommonLevelsManager::LoadTemplate(CommonLevelInfo& level, const CommonLocationInfo& location, bool async) {
    Quenlow::ResourcesFramework::ResourceAssetLink& link = level.LevelPrefabAsset;
    if (link.IsEmpty()) {
        engine::LogError("CommonLevelsManager: " + Describe(level, location) + " has no template link; no level is built");
        co_return nullptr;
    }
    // Checked here so that an asynchronous load never starts on a link that cannot load.
    if (!link.IsResource()) {
        engine::LogError("CommonLevelsManager: " + Describe(level, location) + ": its template link " + link.AssetGuid +
                         (link.FullPath().empty() ? std::string(" is not in the GUID map")
                                                  : " names '" + link.FullPath() + "', which is not under a \"Resources/\" folder") +
                         "; no level is built");
        co_return nullptr;
    }
    CommonLevel* levelTemplate = nullptr;
    if (async) {
        const engine::Task<CommonLevel*> load = level.LoadAsync();
        // Stored before the wait, so that LoadLevelTask can hand out the load while it is still
        // running.
        _loadLevelTask = load;
        // The link, and so the level record, is alive when this resumes: a dead link never
        // completes its load.
        levelTemplate = co_await load;
    } else {
        _loadLevelTask = {};
        levelTemplate = level.Load();
    }
    if (levelTemplate != nullptr) co_return levelTemplate;
    // Logged before Dispose, because IsLoaded tells a template without a CommonLevel from one that
    // did not load.
    engine::LogError("CommonLevelsManager: " + Describe(level, location) + ": its template '" + link.FullPath() + "' " +
                     (link.IsLoaded() ? "carries no CommonLevel on its root" : "could not be loaded") + "; no level is built");
    level.Dispose();
    co_return nullptr;
}

// Takes the request by value: the coroutine needs its own copy across the wait, since the stored
// request may be replaced meanwhile.
engine::Task<bool> CommonLevelsManager::CreateNewLevel(CommonCreateLevelInfo request) {
    const engine::Ref<CommonLevelsManager> self(this);
    const int build = _buildCount;
    CommonLocationInfo* location = request.LocationInfo;
    CommonLevelInfo* level = request.LevelInfo;
    if (location == nullptr || level == nullptr) {
        engine::LogError("CommonLevelsManager: the build request names no location or no level; no level is built");
        co_return false;
    }
    // The look and the two pointers below are set before the template arrives, so they already
    // name this level while it loads and keep naming it if the load fails.
    ApplyLocationLook(*location, request.Config);
    _currentLevelInfo = level;
    _currentLocationInfo = location;

    CommonLevel* levelTemplate = co_await LoadTemplate(*level, *location, request.ShouldLoadAsync);
    if (!self) co_return false;
    // If build 4 waits while build 5 begins, _buildCount is 5 when 4 resumes. Build 4 then unloads
    // its template, unless the later build uses the same level entry and so the same template.
    if (build != _buildCount) {
        // Overtaken by a later build, which owns the current level and its record now.
        if (levelTemplate != nullptr && level != _currentLevelInfo) level->Dispose();
        co_return false;
    }
    if (levelTemplate == nullptr) co_return false;

    CommonLevel* copy = engine::Instantiate(*levelTemplate);
    // Null when the copy was destroyed while it woke up; the template is then unloaded, as no
    // level uses it.
    if (copy == nullptr) {
        engine::LogError("CommonLevelsManager: " + Describe(*level, *location) + ": the copy of its template did not survive its "
                         "creation; no level is built");
        level->Dispose();
        co_return false;
    }
    // Set before the subscription and Initialize: the finish handler compares against
    // CurrentLevel, and so does the check after Initialize.
    _currentLevel = copy;
    // A level kept by a build without DestroyOldLevel is no longer the manager's: its finish
    // must not count for the level that replaced it.
    _finishSubscription = copy->OnLevelFinished.Add(this, [this, level = engine::Ref<CommonLevel>(copy)](CommonLevelFinishInfo& info) {
        if (level.Get() == CurrentLevel()) CurrentLevelOnOnLevelFinished(info);
    });

    StatisticsManager& statistics = StatisticsManager::Instance();
    CommonLocationsSettings* settings = CurrentLocationsSettings();
    // A zero-based index, set before Initialize so that the level can read it there. A replay with
    // LevelNumber 3 gets 2; otherwise 7 completed levels give 7. The analytics record adds the 1
    // back.
    copy->LevelIndex = request.IsLevelReplay && settings != nullptr ? settings->LevelNumber(location, level) - 1
                                                                     : statistics.FullCompletedLevelsCount();
    if (HasFlag(request.Config, CommonLevelCreateConfig::InitializeLevel)) copy->Initialize();
    // The Ref reads null once Initialize has destroyed the copy. The raw pointer is only compared
    // here, not followed.
    if (CurrentLevel() != copy) {
        engine::LogError("CommonLevelsManager: " + Describe(*level, *location) + " was destroyed while it was initialised");
        _currentLevel.Reset();
        level->Dispose();
        co_return false;
    }
    RebuildAnalyticsRecord(*copy, *levelTemplate);
    statistics.SetLastLevelAnalyticsInfo(_currentLevelAnalytics);
    engine::LogInfo(engine::Format("CommonLevelsManager: built {0}, level number {1}", Describe(*level, *location),
                                   _currentLevelAnalytics.LevelNumber));
    // The hook for subclasses comes last, when the current level and its analytics record are both
    // in place.
    PostLevelCreated();
    co_return true;
}

void CommonLevelsManager::RebuildAnalyticsRecord(CommonLevel& level, const CommonLevel& levelTemplate) {
    StatisticsManager& statistics = StatisticsManager::Instance();
    ::CurrentLevelAnalyticsInfo record;
    record.LevelNumber = level.LevelIndex + 1;
    // The name comes from the template's object, not from the copy, whose object name may differ.
    record.LevelName = engine::ToLowerAscii(levelTemplate.GetGameObject()->GetName());
    // Counts the start that is still to come: with 4 levels started the record says 5, and
    // StartLevel then raises the counter to 5.
    record.LevelCount = statistics.StartedLevelsCount() + 1;
    record.LevelDiff = level.LevelDifficulty();
    record.LevelLoop = LevelLoop(CurrentLocationsSettings(), statistics.FullCompletedLevelsCount());
    record.LevelRandom = false;
    record.LevelType = engine::ToLowerAscii(level.LevelType());
    record.LevelGameMode = level.LevelGameMode();
    _currentLevelAnalytics = std::move(record);
}

void CommonLevelsManager::ReportLeftLevel() {
    StatisticsManager& statistics = StatisticsManager::Instance();
    const LastCommonLevelSavedProgressInfo left = statistics.LastStartedLevelInfo();
    // A negative time marks that no level was left unfinished.
    if (left.Time < 0) return;
    // Cleared before the report is sent, so the same level is not reported by the next build too.
    statistics.SetLastStartedLevelInfo(LastCommonLevelSavedProgressInfo::Empty);
    ::CurrentLevelAnalyticsInfo record = _currentLevelAnalytics;
    // The left level was counted when it started, while the new record already counts the next
    // start: with 5 started the record says 6 and the report 5. Only the local copy changes; the
    // new level keeps its own record.
    record.LevelCount -= 1;
    record.Progress = std::clamp(left.Progress, 0.0f, 1.0f);
    if (record.Progress != left.Progress) {
        engine::LogError(engine::Format("CommonLevelsManager: the saved progress {0} of the level left unfinished is outside 0..1; "
                                        "{1} is reported",
                                        engine::ToInvariantString(left.Progress), engine::ToInvariantString(record.Progress)));
    }
    record.IsWin = false;
    record.PlayTime = left.Time;
    record.Result = Values::Leave;
    InvokeFinishEvent(std::move(record));
}

engine::Task<bool> CommonLevelsManager::RestartLevel() {
    // Without this the build below would report the restarted level a second time, as left.
    StatisticsManager::Instance().SetLastStartedLevelInfo(LastCommonLevelSavedProgressInfo::Empty);
    if (CommonLevel* level = CurrentLevel()) {
        _currentLevelAnalytics.PlayTime = WholeSeconds(level->PlayTime());
        _currentLevelAnalytics.Result = Values::Reload;
        // Sent before CreateLevel, which destroys the level and replaces the record.
        InvokeFinishEvent(_currentLevelAnalytics);
    }
    co_return co_await CreateLevel();
}

void CommonLevelsManager::StartLevel() {
    if (CurrentLevel() == nullptr) {
        engine::LogWarning("CommonLevelsManager: there is no level to start");
        return;
    }
    _currentLevelProgressInfo = LastCommonLevelSavedProgressInfo::Start;
    StatisticsManager& statistics = StatisticsManager::Instance();
    statistics.SetStartedLevelsCount(statistics.StartedLevelsCount() + 1);
    AnalyticsParameters parameters = LevelParameters(_currentLevelAnalytics);
    EditStartEventData(parameters);
    // Sent before the level itself starts, so that a level finishing at once still reports its
    // start first. The level is looked up again afterwards, since the hook may have destroyed it.
    SendAndFlush(AnalyticsKeys::Levels::LevelStart, parameters);
    if (CommonLevel* level = CurrentLevel()) level->StartLevel();
}

void CommonLevelsManager::CurrentLevelOnOnLevelFinished(CommonLevelFinishInfo& info) {
    CommonLevel* level = CurrentLevel();
    if (level == nullptr) return;
    // Read now because the level is not touched after InvokeFinishEvent, whose hooks may destroy
    // it.
    const std::string levelType = level->LevelType();
    StatisticsManager& statistics = StatisticsManager::Instance();
    statistics.SetLastStartedLevelInfo(LastCommonLevelSavedProgressInfo::Empty);
    _currentLevelAnalytics.IsWin = info.IsWin;
    _currentLevelAnalytics.Progress = level->Progress();
    _currentLevelAnalytics.PlayTime = WholeSeconds(level->PlayTime());
    _currentLevelAnalytics.Result = info.IsWin ? Values::Win : Values::Lose;
    InvokeFinishEvent(_currentLevelAnalytics);
    _completeLevelTime = _currentLevelAnalytics.PlayTime;
    // A lost or replayed level is reported, but moves neither the counters nor the saved place.
    if (!info.IsWin || _currentCreateLevelInfo.IsLevelReplay) return;
    const CommonLocationsSettings* settings = CurrentLocationsSettings();
    // A bonus level goes to its own counter only if the settings ask for it; otherwise it counts
    // as a normal completed level. The saved place moves on in both cases.
    if (settings != nullptr && settings->UseAnotherCounterForBonusLevel() && levelType == LevelTypes::Bonus) {
        statistics.SetCompletedBonusLevelsCount(statistics.CompletedBonusLevelsCount() + 1);
    } else {
        statistics.SetCompletedLevelsCount(statistics.CompletedLevelsCount() + 1);
    }
    statistics.SetCurrentLocationLevelIndex(statistics.CurrentLocationLevelIndex() + 1);
}

void CommonLevelsManager::InvokeFinishEvent(::CurrentLevelAnalyticsInfo record) {
    // Saved before EditFinishAnalyticsProgress, so a subclass changes what is sent but not the
    // stored progress. The record is a copy, so _currentLevelAnalytics keeps its values as well.
    if (CommonLevelInfo* level = CurrentLevelInfo())
        StatisticsManager::Instance().SaveLevelProgress(level->Name, {record.Progress, record.IsWin, static_cast<float>(record.PlayTime)});
    record = EditFinishAnalyticsProgress(std::move(record));
    AnalyticsParameters parameters = LevelParameters(record);
    // Progress runs from 0 to 1 and is sent as a percentage without decimals: 0.5 becomes 50.
    parameters.Set(Keys::Progress, engine::FormatNumberN(record.Progress * 100.0f, 0));
    parameters.Set(Keys::Time, record.PlayTime);
    parameters.Set(Keys::Result, record.Result.value_or(""));
    // Called when the parameters are complete, so a subclass can change or replace each of them.
    EditFinishEventData(parameters);
    SendAndFlush(AnalyticsKeys::Levels::LevelFinish, parameters);
}

engine::Task<bool> CommonLevelsManager::CreateLevelAsync(std::optional<CommonCreateLevelInfo> createLevelInfo) {
    // The default request is made here, not left to CreateLevel, because the flag below needs a
    // request to be set on.
    CommonCreateLevelInfo request = createLevelInfo ? std::move(*createLevelInfo) : CommonCreateLevelInfo::Default();
    request.ShouldLoadAsync = true;
    co_return co_await CreateLevel(std::move(request));
}

void CommonLevelsManager::SetCameraColor(engine::Color color) {
    CommonLevel* level = CurrentLevel();
    ::CameraController* controller = level != nullptr ? level->CameraController() : nullptr;
    if (engine::Camera* camera = controller != nullptr ? controller->CurrentCamera() : nullptr) camera->SetBackgroundColor(color);
}
