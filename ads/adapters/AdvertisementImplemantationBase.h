#pragma once
// The contract between the ad service and one ad network. Every accepted show request gets
// exactly one callback, on the main thread, and the clicked flags are valid when it comes;
// OnBannerLoaded is raised whenever a banner has been loaded; readiness may be asked at any
// time, also before Initialize has called back. Adapters are plain objects made (once per run)
// by their settings asset and shared with the ad service.
#include <functional>

#include "ads/consent/GdprStatus.h"
#include "engine/core/Event.h"

class AdvertisementSettingsBase;

class AdvertisementImplemantationBase {
public:
    using ShowCallback = std::function<void(bool)>;

    virtual ~AdvertisementImplemantationBase() = default;

    engine::Event<> OnBannerLoaded;
    void InvokeLoadBannerEvent() {
        if (OnBannerLoaded.HasHandlers()) OnBannerLoaded.Raise();
    }

    virtual bool IsVideoReady() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual bool IsBannerReady() = 0;
    virtual bool IsRewardedVideoClicked() = 0;
    virtual bool IsInterstitialClicked() = 0;
    virtual bool IsBannerClicked() = 0;
    // The network's own banner height, screen pixels (the ad service uses its settings instead).
    virtual float BannerHeight() = 0;
    virtual ::GdprStatus GdprStatus() = 0;
    // Starts the network; `callback` runs once, when it is ready. `settings` is only read
    // during the call; adapters keep a handle.
    virtual void Initialize(AdvertisementSettingsBase* settings, std::function<void()> callback) = 0;
    virtual void BannerInitialize() = 0;
    // Calls back once: true when the reward was earned.
    virtual void ShowVideo(ShowCallback callback) = 0;
    // Calls back once when the interstitial is over.
    virtual void ShowInterstitial(ShowCallback callback) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void LoadVideo() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void LoadBanner() = 0;
    virtual void OnApplicationPause(bool isPaused) = 0;
};
