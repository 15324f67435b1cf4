/*
 * Runs rewarded videos, interstitials and a banner over the one adapter that Initialize picks; the
 * other methods use that adapter without a null check, so Initialize must come first. A
 * full-screen request is checked, reported and passed to the adapter with the callback from
 * StartShow, which settles sound, reports, cooldown, next load and input when the ad is over. The
 * load methods restart their own timers, which keeps the polls going. The banner methods share
 * _shouldShowBanner (wanted) and _currentBannerInfo (what is published).
 */
#include "ads/advertisement/AdvertisementManager.h"

#include <algorithm>

#include "ads/adapters/DummyAdvertisement.h"
#include "ads/adapters/DummyAdvertisementSettings.h"
#include "ads/advertisement/AdAnalyticsQueue.h"
#include "ads/standins/NetworkManager.h"
#include "ads/standins/ToastManager.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/save/SaveStore.h"
#include "engine/text/StringHelpers.h"
#include "framework/audio/MusicAudioSystem.h"
#include "framework/audio/SfxAudioSystem.h"
#include "framework/managers/GameManager.h"
#include "framework/managers/MainGameMonoBehavour.h"
#include "framework/screens/ScreensManager.h"
#include "framework/states/GameContainer.h"
#include "framework/statistics/AnalyticsKeys.h"
#include "framework/statistics/StatisticsManager.h"
#include "framework/time/DelayManager.h"

namespace {

struct Statics {
    engine::Ref<AdvertisementManagerConfig> config;
    engine::Event<> onStaticInitialized;
};
// Held by the current Runtime rather than in C++ globals, so the config and the event's listeners
// belong to that runtime.
Statics& AdStatics() { return engine::Runtime::Current().Service<Statics>(); }

using AdKeys = AnalyticsKeys::Ads;

// The record of the level being played, without making the scene container (the ad service
// may run before it exists): its own fallback, the last record saved, otherwise.
CurrentLevelAnalyticsInfo LevelAnalyticsInfo() {
    if (GameContainer::HasInstance())
        if (const GameContainer* container = GameContainer::Instance()) return container->CurrentLevelAnalyticsInfo();
    return StatisticsManager::Instance().LastLevelAnalyticsInfo();
}

}  // namespace

AdvertisementManagerConfig* AdvertisementManager::Config() { return AdStatics().config.Get(); }
void AdvertisementManager::SetConfig(AdvertisementManagerConfig* config) { AdStatics().config = config; }
engine::Event<>& AdvertisementManager::OnStaticInitialized() { return AdStatics().onStaticInitialized; }

void AdvertisementManager::Initialize() {
    Singleton::Initialize();
    _config = Config();
    if (!_config) _config = GameManager::GetConfig<AdvertisementManagerConfig>(GameManager::EmptyKey);
    // Noted before CurrentConfig, which fills an empty _config with defaults; asked later, this
    // would be true in every case.
    const bool hasConfig = static_cast<bool>(_config);

    if (MainGameMonoBehavour* hub = MainGameMonoBehavour::Instance()) {
        // The adapter is looked up when the event fires, so subscribing before it is chosen works
        // as long as no pause arrives before the end of that choice below.
        hub->ApplicationPauseEvent.Add([this](bool isPaused) { _currentAdvertisement->OnApplicationPause(isPaused); });
    }

    const AdvertisementManagerConfig& config = CurrentConfig();
    _settings = config.Settings();
    if (AdvertisementSettingsBase* settings = _settings.Get()) _currentAdvertisement = settings->Implementation();
    // Reached in two ways: there are no settings, or the settings gave no adapter. The error line
    // is for the first, and only when a config was found.
    if (!_currentAdvertisement) {
        // A missing config was reported where it was looked up; report only what is new here.
        if (hasConfig && !_settings)
            engine::LogError("AdvertisementManagerConfig '" + config.GetName() +
                             "': field '_platformSettings': no ad-network settings for this platform; the dummy adapter "
                             "serves, which never has an ad");
        _currentAdvertisement = std::make_shared<DummyAdvertisement>();
    }
    // Subscribed before the adapter is initialized, so a banner that loads during that call is not
    // missed.
    _currentAdvertisement->OnBannerLoaded.Add([this] { BannerLoaded(); });

    // Asked only after the adapter choice and the error check, because this call fills an empty
    // _settings with defaults.
    AdvertisementSettingsBase& settings = CurrentSettings();
    // Must be set before the adapter starts: a banner shown during its Initialize would otherwise
    // have its active state overwritten here.
    _currentBannerInfo = BannerShowInfo{.IsActive = false,
                                        .HeightLocation = settings.BannerHeightLocation,
                                        .Height = 0,
                                        .Color = settings.BannerBackgroundColor};

    _currentAdvertisement->Initialize(&settings, [this] { AdapterReady(); });
    if (DelayManager* delays = DelayManager::Instance()) {
        // The delay counts from this call, not from the adapter's ready notice.
        delays->ExecuteInTimeUnscaled(settings.BannerLoadingDelay, [this] { _currentAdvertisement->BannerInitialize(); });
    }
    // With a duration of 0 or less no cooldown runs at the start, and the first interstitial
    // depends on the other gates alone.
    if (config.StartAdLockDuration() > 0) AddAdLocker(config.StartAdLockDuration());
    ReportAdLeftOpen();
    // When the network comes back, all three kinds are requested again, even those the adapter
    // calls ready.
    NetworkManager::Instance().OnNetworkReachabilityChanged.Add([this](bool reachable) {
        if (reachable) TryLoadAll(true);
    });
}

AdvertisementManagerConfig& AdvertisementManager::CurrentConfig() {
    if (AdvertisementManagerConfig* config = _config.Get()) return *config;
    // Defaults, as a freshly made asset has them.
    AdvertisementManagerConfig* defaults = engine::CurrentObjects().Create<AdvertisementManagerConfig>();
    defaults->SetName("AdvertisementManagerConfig (defaults)");
    // Stored, so the defaults are made once and later calls return the same object.
    _config = defaults;
    return *defaults;
}

AdvertisementSettingsBase& AdvertisementManager::CurrentSettings() {
    if (AdvertisementSettingsBase* settings = _settings.Get()) return *settings;
    auto* defaults = engine::CurrentObjects().Create<DummyAdvertisementSettings>();
    defaults->SetName("DummyAdvertisementSettings (defaults)");
    _settings = defaults;
    return *defaults;
}

void AdvertisementManager::AdapterReady() {
    // A repeated ready notice stops here, so the events are not raised again and no second forced
    // load starts.
    if (!_initializeTask.SetResult()) return;
    OnInitialized.Raise();
    OnStaticInitialized().Raise();
    TryLoadAll(true);
}

engine::Task<> AdvertisementManager::LoadingAwait() {
    co_await Singleton::LoadingAwait();
    // An adapter that does not report ready keeps this waiting.
    co_await _initializeTask.GetTask();
}

// Relies on AdShowStarted saving the type and placement and AdShowed clearing them: a type still
// saved at startup means the ad had no outcome.
void AdvertisementManager::ReportAdLeftOpen() {
    StatisticsManager& statistics = StatisticsManager::Instance();
    const AdType type = statistics.LastAdType();
    if (type == AdType::None) return;
    // Reported as a finished ad that did not succeed; the saved entries stay until the report
    // actually goes out, so a run that dies again first still reports it next time.
    AdAnalyticsQueue::Instance().SendEvent(AdKeys::VideoAdsWatch,
                                           WatchParameters(type, statistics.LastAdPlacement(), AdKeys::AdShowedResult::Canceled),
                                           [this] {
                                               // The report can wait in the queue while a new ad
                                               // starts. The saved entries then describe the new
                                               // ad, and clearing them would lose its record if
                                               // this run dies too.
                                               if (_hasStartedAd) return;
                                               StatisticsManager::Instance().SetLastAdType(AdType::None);
                                               StatisticsManager::Instance().SetLastAdPlacement("");
                                           });
}

bool AdvertisementManager::CanSpendValue(float) { return IsVideoAdAvailable(); }

void AdvertisementManager::TrySpendValue(std::function<void(bool)> callback, float) { ShowVideo(std::move(callback), ""); }

int AdvertisementManager::CompletedLevelsCount() { return StatisticsManager::Instance().FullCompletedLevelsCount(); }

bool AdvertisementManager::HasInternet() { return NetworkManager::Instance().HasNetwork(); }

bool AdvertisementManager::IsVideoAdAvailable() { return _currentAdvertisement->IsVideoReady() && HasInternet(); }

::GdprStatus AdvertisementManager::GdprStatus() { return _currentAdvertisement->GdprStatus(); }

float AdvertisementManager::BannerHeight() {
    const float screenHeight = engine::Runtime::Current().App().screenHeight;
    // With a ratio of 0.1, a 1920 pixel screen gives 192, while a 400 pixel one gives 40, which is
    // raised to 50.
    return std::max(CurrentSettings().BannerHeightRatio * screenHeight, MinBannerSize);
}

bool AdvertisementManager::IsAdsDisabled() { return engine::Runtime::Current().Save().Load(AdsDisabledKey, false); }

void AdvertisementManager::SetIsAdsDisabled(bool value) {
    // Saved first, so listeners that ask IsAdsDisabled get the new value. Setting false does not
    // bring the banner back, since HideBanner also cleared the wish for it; ShowBanner has to be
    // called again.
    engine::Runtime::Current().Save().Save(AdsDisabledKey, value);
    if (value) HideBanner();
    OnAdsDisablingChanged.Raise(value);
}

AdvertisementManager::Callback AdvertisementManager::StartShow(AdType type, const std::string& placement, Callback callback) {
    // The start is saved before the adapter is asked to show, so a run that dies during the ad
    // leaves the record ReportAdLeftOpen looks for.
    AdShowStarted(type, placement);
    PauseSound();
    const bool rewarded = type == AdType::Rewarded;
    // The flag is shared through a pointer because std::function can be copied: with a plain bool
    // each copy would accept one answer of its own.
    return [this, type, placement, rewarded, callback = std::move(callback), called = std::make_shared<bool>(false)](bool success) {
        if (*called) {
            engine::LogError(std::string("AdvertisementManager: the ad adapter answered one ") + (rewarded ? "rewarded video" : "interstitial") +
                             " twice; the second answer is ignored");
            return;
        }
        *called = true;
        ResumeSound();
        AdShowed(type, placement, success,
                 rewarded ? _currentAdvertisement->IsRewardedVideoClicked() : _currentAdvertisement->IsInterstitialClicked());
        // Starts after both kinds, so a rewarded video also holds back the next interstitial.
        AddAdLocker(CurrentConfig().TimeBetweenAds());
        if (rewarded) {
            // Looks for the next ad now instead of at the next poll, and restarts that poll's 5
            // seconds.
            TryLoadVideo(false);
        } else {
            TryLoadInterstitial(false);
        }
        // Comes before the callback: if the callback requests another ad, that request's own input
        // block is not undone here.
        UnblockInput();
        // An interstitial that was shown is over, whatever came of it.
        if (callback) callback(rewarded ? success : true);
    };
}

void AdvertisementManager::ShowVideo(Callback callback, std::string placement) {
    const auto answer = [&callback](bool value) {
        if (callback) callback(value);
    };
    // After one unavailable request has been reported, further ones with no video ready end here
    // with false: no event, no notice, no load. Once a request finds a video available the flag is
    // cleared, and the next shortage is reported again. A ready video without internet passes this
    // line, so that case is reported each time.
    if (!_currentAdvertisement->IsVideoReady() && _isVideoAdNotAvailableEventSent) return answer(false);
    BlockInput();
    const bool hasInternet = HasInternet();
    const bool isAvailable = IsVideoAdAvailable();
    // A stored placement serves one request. A request that names its own placement leaves the
    // stored one for later, as does one refused above.
    if (placement.empty() && !_nextVideoPlacement.empty()) {
        placement = std::move(_nextVideoPlacement);
        // A moved-from string has no guaranteed content, so it is cleared explicitly.
        _nextVideoPlacement.clear();
    }
    placement = engine::ToLowerAscii(placement);
    AdAnalyticsQueue::Instance().SendEvent(
        AdKeys::VideoAdsAvailable,
        AdParameters(AdType::Rewarded, placement, isAvailable ? AdKeys::AdTryShowResult::Success : AdKeys::AdTryShowResult::NotAvailable));
    _isVideoAdNotAvailableEventSent = !isAvailable;
    // Tested before readiness: with neither internet nor video, the player gets the no-internet
    // notice and no load is requested.
    if (!hasInternet) {
        ShowNoInternet();
        UnblockInput();
        return answer(false);
    }
    if (!_currentAdvertisement->IsVideoReady()) {
        TryLoadVideo(false);
        ShowNoVideo();
        UnblockInput();
        return answer(false);
    }
    // The callback is moved away here, so `answer`, which refers to it, must not be used past this
    // point. Input stays blocked until the adapter answers.
    _currentAdvertisement->ShowVideo(StartShow(AdType::Rewarded, placement, std::move(callback)));
}

void AdvertisementManager::ShowInterstitial(std::string placement, Callback callback) {
    const auto answer = [&callback](bool value) {
        if (callback) callback(value);
    };
    // A refusal here leaves no trace: no input block, no report, no load. With a limit of 3
    // levels, 2 completed levels refuse and 3 pass.
    if (CompletedLevelsCount() < CurrentConfig().LevelsCountToShowInters() || IsAdLocked() || IsAdsDisabled()) return answer(false);
    BlockInput();
    // Unlike ShowVideo, this does not test the connection; the adapter's readiness decides, and a
    // miss shows no notice.
    const bool isReady = _currentAdvertisement->IsInterstitialReady();
    AdAnalyticsQueue::Instance().SendEvent(
        AdKeys::VideoAdsAvailable,
        AdParameters(AdType::Interstitial, placement, isReady ? AdKeys::AdTryShowResult::Success : AdKeys::AdTryShowResult::NotAvailable));
    if (!isReady) {
        TryLoadInterstitial(false);
        UnblockInput();
        return answer(false);
    }
    _currentAdvertisement->ShowInterstitial(StartShow(AdType::Interstitial, placement, std::move(callback)));
}

// A new cooldown replaces the running one even if it is shorter: with 20 seconds left, a call with
// 5 leaves 5. Nothing happens at its end; IsAdLocked just reads whether it runs.
void AdvertisementManager::AddAdLocker(float time) { _adLockerTimer.Start(time, nullptr); }

void AdvertisementManager::AddAdLocker() { AddAdLocker(CurrentConfig().TimeBetweenAds()); }

void AdvertisementManager::TryLoadVideo(bool force) {
    // With `force` a load is requested even though a video is ready.
    if (!_currentAdvertisement->IsVideoReady() || force) _currentAdvertisement->LoadVideo();
    // Restarted whether or not a load was needed, so the poll later notices that the video was
    // used up. One timer serves all callers, so extra calls postpone the next poll rather than
    // adding another.
    _rewardedVideoLoadTimer.Start(RetrySeconds, [this] { TryLoadVideo(false); });
}

void AdvertisementManager::TryLoadInterstitial(bool force) {
    if (!_currentAdvertisement->IsInterstitialReady() || force) _currentAdvertisement->LoadInterstitial();
    _interstitialLoadTimer.Start(RetrySeconds, [this] { TryLoadInterstitial(false); });
}

void AdvertisementManager::TryLoadBanner(bool force) {
    // Starts no timer, unlike the other two: a wanted banner is retried from ShowBanner.
    if (!_currentAdvertisement->IsBannerReady() || force) _currentAdvertisement->LoadBanner();
}

void AdvertisementManager::TryLoadAll(bool force) {
    TryLoadInterstitial(force);
    TryLoadVideo(force);
    TryLoadBanner(force);
}

void AdvertisementManager::ShowBanner(const std::string& placement) {
    // Also ends the retries, since each of them comes back through this method.
    if (IsAdsDisabled()) return;
    _shouldShowBanner = true;
    if (!TryShowBanner(placement)) {
        _bannerLoadingTimer.Start(RetrySeconds, [this, placement] { ShowBanner(placement); });
        return;
    }
    _currentBannerInfo.IsActive = true;
    _currentBannerInfo.Height = BannerHeight();
    // Raised even if the banner was already active, with the height worked out again, so listeners
    // must accept repeated notices.
    OnBannerStateChanged.Raise(_currentBannerInfo);
}

bool AdvertisementManager::TryShowBanner(const std::string&) {
    // An active banner counts as shown without asking the adapter whether it is ready.
    if (!_currentBannerInfo.IsActive && !_currentAdvertisement->IsBannerReady()) {
        _currentAdvertisement->LoadBanner();
        return false;
    }
    _bannerLoadingTimer.Stop();
    // The adapter is told only when the banner goes from hidden to shown.
    if (!_currentBannerInfo.IsActive) _currentAdvertisement->ShowBanner();
    return true;
}

void AdvertisementManager::HideBanner() {
    _shouldShowBanner = false;
    _bannerLoadingTimer.Stop();
    // A banner that was wanted but not yet shown ends here: its retry is cancelled, and neither
    // the adapter nor the listeners hear of it.
    if (!_currentBannerInfo.IsActive) return;
    _currentBannerInfo.IsActive = false;
    _currentBannerInfo.Height = 0;
    _currentAdvertisement->HideBanner();
    OnBannerStateChanged.Raise(_currentBannerInfo);
}

void AdvertisementManager::BannerLoaded() {
    // _shouldShowBanner starts as true, so with ShouldShowBannerOnLoad the first loaded banner
    // appears without any ShowBanner call, unless HideBanner came first.
    if (_shouldShowBanner && (CurrentSettings().ShouldShowBannerOnLoad || _currentBannerInfo.IsActive)) ShowBanner("");
}

void AdvertisementManager::ShowNoVideo() { ToastManager::Instance().ShowNoVideo(); }

void AdvertisementManager::ShowNoInternet() { ToastManager::Instance().ShowNoNetwork(); }

void AdvertisementManager::AdShowStarted(AdType type, const std::string& placement) {
    // Tells a left-open report still in the queue that the saved entries now belong to this run.
    _hasStartedAd = true;
    StatisticsManager& statistics = StatisticsManager::Instance();
    statistics.SetLastAdType(type);
    statistics.SetLastAdPlacement(placement);
    AdAnalyticsQueue::Instance().SendEvent(AdKeys::VideoAdsStarted, AdParameters(type, placement, AdKeys::AdShowedResult::Start));
}

void AdvertisementManager::AdShowed(AdType type, const std::string& placement, bool success, bool clicked) {
    StatisticsManager& statistics = StatisticsManager::Instance();
    statistics.SetLastAdType(AdType::None);
    statistics.SetLastAdPlacement("");
    // A click outranks the result: a rewarded video that was clicked but closed early is reported
    // as Clicked, while its callback still gets false.
    const std::string& result = clicked   ? AdKeys::AdShowedResult::Clicked
                                : success ? AdKeys::AdShowedResult::Watched
                                          : AdKeys::AdShowedResult::Canceled;
    AdAnalyticsQueue::Instance().SendEvent(AdKeys::VideoAdsWatch, WatchParameters(type, placement, result));
}

AnalyticsParameters AdvertisementManager::AdParameters(AdType type, const std::string& placement, const std::string& result) {
    AnalyticsParameters parameters;
    // Room for the 4 parameters set here and the 8 level ones WatchParameters adds.
    parameters.Reserve(12);
    parameters.Set(AdKeys::Parameters::AdType, AdTypeString(type))
        .Set(AdKeys::Parameters::Placement, placement)
        .Set(AdKeys::Parameters::Result, result)
        .Set(AdKeys::Parameters::Connection, HasInternet());
    return parameters;
}

AnalyticsParameters AdvertisementManager::WatchParameters(AdType type, const std::string& placement, const std::string& result) {
    using Level = AnalyticsKeys::Levels::Parameters;
    // Read when the report is made, not when it is sent, so a report that waits in the queue keeps
    // the level of its own moment.
    const CurrentLevelAnalyticsInfo level = LevelAnalyticsInfo();
    // Absent texts of the record travel as "", so every report has the same parameters.
    AnalyticsParameters parameters = AdParameters(type, placement, result);
    parameters.Set(Level::Number, level.LevelNumber)
        .Set(Level::Level, level.LevelName.value_or(""))
        .Set(Level::Count, level.LevelCount)
        .Set(Level::Diff, level.LevelDiff.value_or(""))
        .Set(Level::Loop, level.LevelLoop)
        .Set(Level::Random, level.LevelRandom)
        .Set(Level::Type, level.LevelType.value_or(""))
        .Set(Level::GameMode, level.LevelGameMode.value_or(""));
    return parameters;
}

std::string AdvertisementManager::AdTypeString(AdType type) {
    switch (type) {
        case AdType::Interstitial: return InterstitialAdTypeString;
        case AdType::Rewarded: return RewardedAdTypeString;
        default: return "";
    }
}

// Every block needs its own unblock: the refusals after it in ShowVideo and ShowInterstitial do
// that before answering, and a shown ad does it in the StartShow callback. A new early return must
// do the same.
void AdvertisementManager::BlockInput() {
    if (ScreensManager::HasInstance())
        if (ScreensManager* screens = ScreensManager::Instance()) screens->BlockUi();
}

void AdvertisementManager::UnblockInput() {
    if (ScreensManager::HasInstance())
        if (ScreensManager* screens = ScreensManager::Instance()) screens->UnBlockUi();
}

void AdvertisementManager::PauseSound() {
    if (MusicAudioSystem* music = MusicAudioSystem::Instance()) music->PauseAll();
    if (SfxAudioSystem* sfx = SfxAudioSystem::Instance()) sfx->PauseAll();
}

// Runs first in the adapter's answer, ahead of the requester's callback, so sound is already back
// when that callback runs.
void AdvertisementManager::ResumeSound() {
    if (MusicAudioSystem* music = MusicAudioSystem::Instance()) music->ResumeAll();
    if (SfxAudioSystem* sfx = SfxAudioSystem::Instance()) sfx->ResumeAll();
}
