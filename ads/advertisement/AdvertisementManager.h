#pragma once
// The single entry to advertising: rewarded videos by placement, interstitials behind three
// gates (completed levels, the cooldown, the ads-disabled switch, tested in that order) and a
// banner whose state it publishes. It works over one ad-network adapter made by the settings
// of Config, or of the registry's AdvertisementManagerConfig when Config is unset; without
// them (one error line) defaults apply and the dummy adapter, which never has an ad, serves.
// Rules:
// - A full-screen request that passes its checks blocks interface input until its outcome;
//   music and sound effects are paused while the ad shows. Each accepted request gets exactly
//   one callback.
// - Both full-screen kinds are kept loaded by 5-second real-time polls; a wanted banner that
//   is not loaded yet is retried every 5 seconds.
// - Every request that passed its checks, every start and every outcome is reported to
//   analytics through AdAnalyticsQueue; an ad still open when the last run ended is reported
//   once as "canceled", before any new ad.
// - Requests, adapter callbacks, timers and events all run on the main thread.
// It is also a payment backend: one rewarded video pays any price.
#include <functional>
#include <memory>
#include <string>

#include "ads/adapters/AdvertisementImplemantationBase.h"
#include "ads/advertisement/AdCountdown.h"
#include "ads/advertisement/AdvertisementManagerConfig.h"
#include "ads/advertisement/BannerShowInfo.h"
#include "ads/analytics/AnalyticsParameters.h"
#include "engine/core/Task.h"
#include "framework/prices/ISpendImplementation.h"
#include "framework/singletons/Singleton.h"
#include "framework/statistics/AdType.h"

class AdvertisementManager : public Singleton<AdvertisementManager>, public ISpendImplementation {
public:
    using Callback = std::function<void(bool)>;

    static constexpr const char* ClassName = "AdvertisementManager";
    static constexpr float MinBannerSize = 50;
    static constexpr const char* InterstitialAdTypeString = "interstitial";
    static constexpr const char* RewardedAdTypeString = "rewarded";
    static constexpr const char* AdsDisabledKey = "is_ads_disabled";
    // The load polls and the banner retry, real seconds.
    static constexpr float RetrySeconds = 5;

    // Set before the manager is created (the loading scene has no settings registry).
    static AdvertisementManagerConfig* Config();
    static void SetConfig(AdvertisementManagerConfig* config);
    // Raised once, right after OnInitialized.
    static engine::Event<>& OnStaticInitialized();

    engine::Event<bool> OnAdsDisablingChanged;
    engine::Event<const BannerShowInfo&> OnBannerStateChanged;
    // Raised once, when the adapter reports ready.
    engine::Event<> OnInitialized;

    void Initialize() override;
    // Completes once the adapter has reported ready.
    engine::Task<> LoadingAwait() override;

    // Never raised: video availability has no change notice.
    engine::Event<>& OnSpendImplRefresh() override { return _onSpendImplRefresh; }
    // IsVideoAdAvailable, whatever the value.
    bool CanSpendValue(float value) override;
    // One rewarded video pays any value (the placement is NextVideoPlacement).
    void TrySpendValue(std::function<void(bool)> callback, float value) override;

    // Completed normal plus bonus levels.
    virtual int CompletedLevelsCount();
    // true only when the reward was earned. An empty placement takes NextVideoPlacement.
    virtual void ShowVideo(Callback callback, std::string placement);
    // false when refused or not ready, true once a shown ad is over (whatever its outcome).
    virtual void ShowInterstitial(std::string placement, Callback callback);
    virtual void ShowBanner(const std::string& placement);
    virtual void HideBanner();
    virtual bool TryShowBanner(const std::string& placement);
    virtual void ShowNoVideo();
    virtual void ShowNoInternet();
    virtual void AdShowStarted(AdType type, const std::string& placement);
    virtual void AdShowed(AdType type, const std::string& placement, bool success, bool clicked);

    // Read from the save file at every access.
    bool IsAdsDisabled();
    // Saves; a true value hides the banner; then raises OnAdsDisablingChanged.
    void SetIsAdsDisabled(bool value);
    // A video is ready and the network is reachable.
    bool IsVideoAdAvailable();
    bool HasInternet();
    // max(BannerHeightRatio x screen height, MinBannerSize), screen pixels.
    float BannerHeight();
    ::GdprStatus GdprStatus();
    AdvertisementImplemantationBase* CurrentAdvertisement() const { return _currentAdvertisement.get(); }
    const BannerShowInfo& CurrentBannerInfo() const { return _currentBannerInfo; }
    const std::string& NextVideoPlacement() const { return _nextVideoPlacement; }
    void SetNextVideoPlacement(std::string placement) { _nextVideoPlacement = std::move(placement); }
    // The settings in use: the config's, or defaults when it has none.
    AdvertisementManagerConfig& CurrentConfig();
    AdvertisementSettingsBase& CurrentSettings();

    // The cooldown that holds interstitials back.
    void AddAdLocker(float time);
    void AddAdLocker();
    bool IsAdLocked() const { return _adLockerTimer.IsRunning(); }

    void TryLoadVideo(bool force);
    void TryLoadInterstitial(bool force);
    void TryLoadBanner(bool force);
    void TryLoadAll(bool force);

    // "interstitial", "rewarded", or "" for any other type.
    static std::string AdTypeString(AdType type);

private:
    void AdapterReady();
    void BannerLoaded();
    void BlockInput();
    void UnblockInput();
    void PauseSound();
    void ResumeSound();
    AnalyticsParameters AdParameters(AdType type, const std::string& placement, const std::string& result);
    AnalyticsParameters WatchParameters(AdType type, const std::string& placement, const std::string& result);
    void ReportAdLeftOpen();
    // Reports the start, pauses the sound, and makes the adapter's callback, which finishes the
    // request once (a second answer is ignored with an error line).
    Callback StartShow(AdType type, const std::string& placement, Callback callback);

    engine::Ref<AdvertisementManagerConfig> _config;
    engine::Ref<AdvertisementSettingsBase> _settings;
    std::shared_ptr<AdvertisementImplemantationBase> _currentAdvertisement;
    AdCountdown _adLockerTimer;
    AdCountdown _interstitialLoadTimer;
    AdCountdown _rewardedVideoLoadTimer;
    AdCountdown _bannerLoadingTimer;
    bool _isVideoAdNotAvailableEventSent = false;
    engine::TaskCompletionSource<> _initializeTask;
    BannerShowInfo _currentBannerInfo;
    bool _shouldShowBanner = true;
    std::string _nextVideoPlacement;
    engine::Event<> _onSpendImplRefresh;
    // An ad started in this run has replaced the saved last ad of the previous one.
    bool _hasStartedAd = false;
};
