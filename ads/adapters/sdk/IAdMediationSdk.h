#pragma once
// The ad-mediation SDK as the mediation adapter uses it: a device build binds the real SDK
// here (SdkBinding), tests bind a scripted one, debug builds fall back to the simulated
// network. Consent and the SDK key are set before InitializeSdk. Ad units are addressed by
// their unit id. Every notification is raised on the main thread; the ones about an ad carry
// its unit id. MakeStandIn answers none in release builds, so that a player build never shows
// (or rewards) a simulated ad.
#include <memory>
#include <string>

#include "ads/adapters/sdk/AdUserConsent.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"

// Where the SDK draws the banner on the screen.
enum class AdBannerPosition : int {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    CenterLeft = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};

// One paid impression as the SDK reports it.
struct AdRevenuePaid {
    std::string AdUnitIdentifier;
    std::string NetworkName;
    std::string Placement;
    double Revenue = 0;
};

class IAdMediationSdk {
public:
    virtual ~IAdMediationSdk() = default;

    static std::shared_ptr<IAdMediationSdk> MakeStandIn();

    virtual void SetUserConsent(AdUserConsent consent) = 0;
    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    // OnSdkInitialized follows, now or later.
    virtual void InitializeSdk() = 0;
    // The country of the SDK's configuration, as two upper-case letters ("" before it knows).
    virtual std::string CountryCode() const = 0;

    virtual bool IsRewardedAdReady(const std::string& adUnitId) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) = 0;
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;

    // A created banner loads (and reloads) by itself.
    virtual void CreateBanner(const std::string& adUnitId, AdBannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, const engine::Color& color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    // Screen pixels, for a banner across the full screen width.
    virtual float AdaptiveBannerHeight() const = 0;
    virtual void ShowMediationDebugger() = 0;

    engine::Event<> OnSdkInitialized;

    engine::Event<const std::string&> OnInterstitialLoaded;
    engine::Event<const std::string&> OnInterstitialLoadFailed;
    engine::Event<const std::string&> OnInterstitialDisplayFailed;
    engine::Event<const std::string&> OnInterstitialDisplayed;
    engine::Event<const std::string&> OnInterstitialClicked;
    engine::Event<const std::string&> OnInterstitialHidden;

    engine::Event<const std::string&> OnRewardedAdLoaded;
    engine::Event<const std::string&> OnRewardedAdLoadFailed;
    engine::Event<const std::string&> OnRewardedAdDisplayFailed;
    engine::Event<const std::string&> OnRewardedAdDisplayed;
    engine::Event<const std::string&> OnRewardedAdClicked;
    engine::Event<const std::string&> OnRewardedAdHidden;
    engine::Event<const std::string&> OnRewardedAdReceivedReward;

    engine::Event<const std::string&> OnBannerLoaded;
    engine::Event<const std::string&> OnBannerLoadFailed;
    engine::Event<const std::string&> OnBannerClicked;
    engine::Event<const std::string&> OnBannerExpanded;
    engine::Event<const std::string&> OnBannerCollapsed;

    engine::Event<const AdRevenuePaid&> OnInterstitialRevenuePaid;
    engine::Event<const AdRevenuePaid&> OnRewardedRevenuePaid;
    engine::Event<const AdRevenuePaid&> OnBannerRevenuePaid;
    engine::Event<const AdRevenuePaid&> OnMRecRevenuePaid;
};
