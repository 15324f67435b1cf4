#pragma once
// A scripted ad-mediation SDK for tests: readiness is set by the test, every call is written to
// a journal, and what a show answers is a script of notices, delivered inside the show call
// (answerAtOnce) or when the test calls Deliver(), in script order. Initialisation answers at
// once or on FinishInitialize().
#include <string>
#include <vector>

#include "ads/adapters/sdk/IAdMediationSdk.h"

namespace adstest {

enum class Notice { Displayed, DisplayFailed, Clicked, Reward, Hidden, Revenue };

class FakeAdMediationSdk final : public IAdMediationSdk {
public:
    void SetUserConsent(AdUserConsent consent) override;
    void SetSdkKey(const std::string&) override { calls.push_back("SetSdkKey"); }
    void InitializeSdk() override;
    std::string CountryCode() const override { return countryCode; }

    bool IsRewardedAdReady(const std::string& adUnitId) override { return rewardedReady && adUnitId == rewardedUnit; }
    void LoadRewardedAd(const std::string& adUnitId) override { calls.push_back("LoadRewardedAd " + adUnitId); }
    void ShowRewardedAd(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) override { return interstitialReady && adUnitId == interstitialUnit; }
    void LoadInterstitial(const std::string& adUnitId) override { calls.push_back("LoadInterstitial " + adUnitId); }
    void ShowInterstitial(const std::string& adUnitId) override;

    void CreateBanner(const std::string& adUnitId, AdBannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, const engine::Color&) override {
        calls.push_back("SetBannerBackgroundColor " + adUnitId);
    }
    void ShowBanner(const std::string& adUnitId) override { calls.push_back("ShowBanner " + adUnitId); }
    void HideBanner(const std::string& adUnitId) override { calls.push_back("HideBanner " + adUnitId); }
    float AdaptiveBannerHeight() const override { return 168; }
    void ShowMediationDebugger() override { calls.push_back("ShowMediationDebugger"); }

    // Raises what the script of the last show still holds, or only its next notice.
    void Deliver();
    void DeliverNext();
    void FinishInitialize() { OnSdkInitialized.Raise(); }
    // The SDK's own banner reload.
    void BannerLoads(bool filled);
    // Calls since the last take.
    std::vector<std::string> TakeCalls();

    std::string rewardedUnit = "rewarded-unit-01";
    std::string interstitialUnit = "interstitial-unit-01";
    bool rewardedReady = false;
    bool interstitialReady = false;
    bool initializeAtOnce = true;
    bool answerAtOnce = true;
    // Shows use the ad up, as a real network does.
    bool showUsesAdUp = true;
    std::vector<Notice> rewardedScript{Notice::Displayed, Notice::Reward, Notice::Hidden};
    std::vector<Notice> interstitialScript{Notice::Displayed, Notice::Hidden};
    double revenue = 0.02;
    std::string countryCode = "DE";
    std::string bannerUnit;
    std::vector<std::string> calls;

private:
    void Raise(Notice notice);

    std::vector<Notice> _pending;
    bool _pendingRewarded = false;
    std::string _pendingUnit;
};

}  // namespace adstest
