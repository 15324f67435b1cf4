/*
 * Starts the ad service with missing, incomplete or SDK-less settings and checks that it still
 * comes up, on an adapter that never has an ad. The four start-up tests differ in what they give
 * MakeGameManager and in the error they expect, if any, and all end in ExpectDummyService. The
 * last test starts normally and spoils the saved ads switch instead.
 */
#include <gtest/gtest.h>

#include "ads/adapters/DummyAdvertisement.h"
#include "ads/adapters/DummyAdvertisementSettings.h"
#include "ads/sdk/SdkBinding.h"
#include "ads/standins/ToastManager.h"
#include "tests/ads/support/AdsFixture.h"

namespace adstest {
namespace {

using Strings = std::vector<std::string>;

class AdSettingsInputTest : public AdsFixture {
protected:
    // Frames until the service reports ready; 0 when it does not within 10.
    int FramesUntilReady(AdvertisementManager& ads) {
        // Call it before the first Frame of a test: the listener would miss an earlier event and
        // the result would be 0. Ready during the first frame gives 1.
        bool ready = false;
        ads.OnInitialized.Add([&] { ready = true; });
        for (int frame = 1; frame <= 10; ++frame) {
            Frame();
            if (ready) return frame;
        }
        return 0;
    }
    // What a dummy adapter must give: no ad ever, the no-video toast, the privacy popup.
    void ExpectDummyService(AdvertisementManager& ads) {
        EXPECT_NE(dynamic_cast<DummyAdvertisement*>(ads.CurrentAdvertisement()), nullptr);
        EXPECT_EQ(ads.GdprStatus(), GdprStatus::ShowPopup);
        EXPECT_EQ(FramesUntilReady(ads), 1) << "start-up is not held up";
        std::vector<bool> answers;
        ads.ShowVideo([&](bool earned) { answers.push_back(earned); }, "shop");
        EXPECT_EQ(answers, std::vector<bool>{false});
        EXPECT_EQ(ToastManager::Instance().ShownToasts(), Strings{"no_video"});
        ads.ShowInterstitial("win", [&](bool shown) { answers.push_back(shown); });
        EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    }
};

TEST_F(AdSettingsInputTest, AMissingConfigGivesDefaultsAndTheDummyAdapter) {
    MakeGameManager({CapturingAnalyticsConfig()});
    AdvertisementManager& ads = AdvertisementManager::Instance();
    ExpectErrors(1, "Config not found AdvertisementManagerConfig");
    EXPECT_FLOAT_EQ(ads.CurrentConfig().TimeBetweenAds(), 30);
    EXPECT_EQ(ads.CurrentConfig().LevelsCountToShowInters(), 2);
    EXPECT_FLOAT_EQ(ads.CurrentConfig().StartAdLockDuration(), 0);
    EXPECT_FALSE(ads.IsAdLocked());
    // The screen is 1920 high, so 1920 x 0.1 = 192, well above the minimum of 50.
    EXPECT_FLOAT_EQ(ads.BannerHeight(), 192) << "the default settings' ratio, 0.1";
    EXPECT_FLOAT_EQ(ads.CurrentSettings().BannerLoadingDelay, 30);
    ExpectDummyService(ads);
}

TEST_F(AdSettingsInputTest, AConfigWithoutNetworkSettingsGivesTheDummyAdapter) {
    auto* config = NewAsset<AdvertisementManagerConfig>("Ads");
    MakeGameManager({config, CapturingAnalyticsConfig()});
    AdvertisementManager& ads = AdvertisementManager::Instance();
    ExpectErrors(1, "'Ads': field '_platformSettings'");
    ExpectDummyService(ads);
}

TEST_F(AdSettingsInputTest, TheDummySettingsGiveTheDummyAdapterWithoutAnError) {
    auto* dummy = NewAsset<DummyAdvertisementSettings>("Dummy");
    auto* config = NewAsset<AdvertisementManagerConfig>("Ads");
    // Both entries hold the same asset, so the outcome does not depend on which one the service
    // picks.
    config->SetPlatformSettings({dummy, dummy});
    MakeGameManager({config, CapturingAnalyticsConfig()});
    ExpectDummyService(AdvertisementManager::Instance());
}

TEST_F(AdSettingsInputTest, MediationSettingsWithoutAnSdkInTheBuildGiveTheDummyAdapter) {
    MakeAdNetwork();
    // Comes after MakeAdNetwork: the settings stay valid and only the SDK is taken away.
    SdkBinding<IAdMediationSdk>::Bind(nullptr);
    MakeGameManager({adConfig, CapturingAnalyticsConfig()});
    AdvertisementManager& ads = AdvertisementManager::Instance();
    ExpectErrors(1, "has no ad-mediation SDK");
    ExpectDummyService(ads);
}

TEST_F(AdSettingsInputTest, AnEditedAdsDisabledSwitchReadsAsEnabled) {
    AdvertisementManager& ads = StartAds();
    // A text is stored where the switch should hold true or false. Two reads both give false but
    // log one error in all, and SetIsAdsDisabled then overwrites the bad value, so the last read
    // is true.
    runtime->Save().WriteRaw(AdvertisementManager::AdsDisabledKey, 6, "\"yes\"");
    EXPECT_FALSE(ads.IsAdsDisabled());
    EXPECT_FALSE(ads.IsAdsDisabled());
    ExpectErrors(1, "is_ads_disabled");
    ads.SetIsAdsDisabled(true);
    EXPECT_TRUE(ads.IsAdsDisabled());
}

}  // namespace
}  // namespace adstest
