#pragma once
// The adapter used when no ad network is configured (and in player builds): nothing is ever
// ready, so the ad service never shows an ad and never rewards one. It reports ready one frame
// after Initialize, so start-up is not held up, and asks for the privacy popup.
#include "ads/adapters/AdvertisementImplemantationBase.h"

class DummyAdvertisement : public AdvertisementImplemantationBase {
public:
    static constexpr float DummyBannerHeight = 255;

    bool IsVideoReady() override { return false; }
    bool IsInterstitialReady() override { return false; }
    bool IsBannerReady() override { return false; }
    bool IsRewardedVideoClicked() override { return false; }
    bool IsInterstitialClicked() override { return false; }
    bool IsBannerClicked() override { return false; }
    float BannerHeight() override { return DummyBannerHeight; }
    ::GdprStatus GdprStatus() override { return ::GdprStatus::ShowPopup; }
    void Initialize(AdvertisementSettingsBase* settings, std::function<void()> callback) override;
    void BannerInitialize() override {}
    // Both call back true at once; the ad service never gets here, since nothing is ready.
    void ShowVideo(ShowCallback callback) override;
    void ShowInterstitial(ShowCallback callback) override;
    void ShowBanner() override {}
    void HideBanner() override {}
    void LoadVideo() override {}
    void LoadInterstitial() override {}
    void LoadBanner() override {}
    void OnApplicationPause(bool) override {}
};
