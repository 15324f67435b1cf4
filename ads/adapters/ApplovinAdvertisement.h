#pragma once
// The adapter over the ad-mediation SDK. A show keeps its callback until the first deciding
// notification and forgets it once called, so only the first of several notices about one ad
// reaches the ad service: an interstitial counts as over when it is displayed, a rewarded
// video as earned when the reward notice comes before the hidden one. A second show while one
// is pending gets false at once (its callback would otherwise be lost for good).
// Consent: the SDK is told what the player has settled (Gdpr::ConsentDecision), never
// "granted" before an acceptance; while the popup is needed and not yet accepted the SDK is not
// started at all, and later changes of the decision reach it. Given settings that are not
// ApplovinSettings it logs once and behaves as the dummy adapter. Main thread only; the
// adapter must be owned by a shared_ptr (its consent subscription holds a weak handle).
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "ads/adapters/ApplovinSettings.h"
#include "ads/adapters/DummyAdvertisement.h"
#include "ads/adapters/sdk/IAdMediationSdk.h"

class ApplovinAdvertisement : public AdvertisementImplemantationBase, public std::enable_shared_from_this<ApplovinAdvertisement> {
public:
    static constexpr std::size_t AdUnitMinLength = 10;
    static constexpr const char* RevenueCurrency = "USD";

    explicit ApplovinAdvertisement(std::shared_ptr<IAdMediationSdk> sdk);
    ~ApplovinAdvertisement() override;
    ApplovinAdvertisement(const ApplovinAdvertisement&) = delete;
    ApplovinAdvertisement& operator=(const ApplovinAdvertisement&) = delete;

    bool IsVideoReady() override;
    bool IsInterstitialReady() override;
    bool IsBannerReady() override;
    bool IsRewardedVideoClicked() override;
    bool IsInterstitialClicked() override;
    bool IsBannerClicked() override;
    float BannerHeight() override;
    ::GdprStatus GdprStatus() override;
    void Initialize(AdvertisementSettingsBase* settings, std::function<void()> callback) override;
    void BannerInitialize() override;
    void ShowVideo(ShowCallback callback) override;
    void ShowInterstitial(ShowCallback callback) override;
    void ShowBanner() override;
    void HideBanner() override;
    void LoadVideo() override;
    void LoadInterstitial() override;
    void LoadBanner() override;
    void OnApplicationPause(bool isPaused) override;

    // Whether the SDK has been started (consent given to it and initialised).
    bool HasStartedSdk() const { return _hasStartedSdk; }

private:
    template <class... Args, class Handler>
    void Listen(engine::Event<Args...>& event, Handler handler);
    void StartSdk();
    void ConsentChanged();
    void SdkInitialized();
    void Show(ShowCallback& pending, ShowCallback callback, bool& clicked, bool rewarded);
    // Calls the pending callback, if any, with `value` and forgets it.
    static void CallBack(ShowCallback& pending, bool value);
    void RevenuePaid(const AdRevenuePaid& revenue);
    const ApplovinSettings* Settings() const { return _applovinSettings.Get(); }

    std::shared_ptr<IAdMediationSdk> _sdk;
    ShowCallback _rewardedVideoCallback;
    ShowCallback _interstitialCallback;
    std::function<void()> _initializeCallback;
    engine::Ref<ApplovinSettings> _applovinSettings;
    bool _isRewardedVideoClicked = false;
    bool _isInterstitialClicked = false;
    bool _isBannerReady = false;
    bool _hasBannerUnit = false;
    ::GdprStatus _gdprStatus = ::GdprStatus::None;

    // Set when the settings were of another kind: every operation goes to it.
    std::unique_ptr<DummyAdvertisement> _fallback;
    bool _isInitialized = false;
    bool _hasStartedSdk = false;
    bool _isBannerCreated = false;
    AdUserConsent _givenConsent = AdUserConsent::Denied;
    std::vector<std::function<void()>> _unsubscribe;
};
