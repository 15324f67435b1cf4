#pragma once
// A stand-in ad network that plays every ad flow from its settings (SimulatedAdNetworkSettings):
// loads fill or fail after a delay, shown ads are displayed, pay their revenue, report a click
// when told to, and close after ShowSeconds of real time (rewarded ones with their reward) or
// when closed through CloseShownAd, which is the seam a window uses for its "ad is showing"
// placeholder and its close button. One ad shows at a time; a second show fails to display.
// Waits are real-time routines on DelayManager holding a weak handle, so a network dropped
// mid-wait is simply never heard from again. Every request is written to Calls() (the SDK key
// only as "SetSdkKey"). Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/adapters/sdk/IAdMediationSdk.h"
#include "ads/adapters/sdk/SimulatedAdNetworkSettings.h"
#include "ads/sdk/CallJournal.h"
#include "engine/core/Routine.h"

class SimulatedAdMediationSdk final : public IAdMediationSdk, public std::enable_shared_from_this<SimulatedAdMediationSdk> {
public:
    enum class AdKind { Rewarded, Interstitial };
    struct ShownAd {
        AdKind Kind = AdKind::Rewarded;
        std::string AdUnitId;
    };

    // The settings are copied: later edits of the asset do not reach this network.
    explicit SimulatedAdMediationSdk(const SimulatedAdNetworkSettings& settings);

    void SetUserConsent(AdUserConsent consent) override;
    void SetSdkKey(const std::string& sdkKey) override;
    void InitializeSdk() override;
    std::string CountryCode() const override { return _isInitialized ? _countryCode : std::string(); }

    bool IsRewardedAdReady(const std::string& adUnitId) override { return IsReady(_rewarded, adUnitId); }
    void LoadRewardedAd(const std::string& adUnitId) override;
    void ShowRewardedAd(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) override { return IsReady(_interstitial, adUnitId); }
    void LoadInterstitial(const std::string& adUnitId) override;
    void ShowInterstitial(const std::string& adUnitId) override;

    void CreateBanner(const std::string& adUnitId, AdBannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, const engine::Color& color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    float AdaptiveBannerHeight() const override { return _bannerHeight; }
    void ShowMediationDebugger() override { Record("ShowMediationDebugger"); }

    // Raised when an ad starts or stops showing.
    engine::Event<> OnShownAdChanged;
    const std::optional<ShownAd>& CurrentShownAd() const { return _shownAd; }
    // Closes the ad that shows: a rewarded ad watched to the end pays its reward first, then
    // the ad is hidden. Nothing when no ad shows.
    void CloseShownAd(bool watchedToEnd);
    bool IsBannerShown(const std::string& adUnitId) const;

    const std::vector<std::string>& Calls() const { return _calls.Calls(); }
    AdUserConsent Consent() const { return _consent; }
    bool IsInitialized() const { return _isInitialized; }

private:
    struct UnitState {
        bool isLoading = false;
        bool isLoaded = false;
        bool isShown = false;  // banners
    };
    struct KindState {
        SimulatedAdUnitFill fill;
        std::map<std::string, UnitState> units;
        int loadsDone = 0;
    };

    using LoadDone = void (SimulatedAdMediationSdk::*)(KindState&, const std::string&);

    static bool IsReady(const KindState& kind, const std::string& adUnitId);
    void Record(std::string call) { _calls.Add(std::move(call)); }
    // Starts a load of the unit unless one runs or an ad is loaded; `done` runs when it ends.
    void StartLoad(KindState& kind, const std::string& adUnitId, LoadDone done);
    bool NextLoadFills(KindState& kind);
    void FullScreenLoaded(KindState& kind, const std::string& adUnitId);
    void BannerLoaded(KindState& kind, const std::string& adUnitId);
    void Show(AdKind adKind, const std::string& adUnitId);
    // Real seconds later, unless this network is gone by then.
    void After(float seconds, std::function<void(SimulatedAdMediationSdk&)> action);
    void AutoClose(const std::string& adUnitId);
    AdRevenuePaid Revenue(const KindState& kind, const std::string& adUnitId) const;

    float _initializeSeconds;
    std::string _countryCode;
    std::string _networkName;
    float _bannerHeight;
    KindState _rewarded;
    KindState _interstitial;
    KindState _banner;

    AdUserConsent _consent = AdUserConsent::Denied;
    bool _isInitializing = false;
    bool _isInitialized = false;
    std::optional<ShownAd> _shownAd;
    engine::RoutineHandle _autoClose;
    CallJournal _calls;
};
