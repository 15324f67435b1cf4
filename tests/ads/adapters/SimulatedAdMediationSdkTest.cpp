/*
 * Runs the ad service on a simulated network and checks what it answers, pays and shows at chosen
 * moments of test time. A test takes its delays from Settings, changes them where it needs a
 * failure, passes them to StartOn and moves time with Seconds; the waits are worked out from those
 * delays, so the two must change together. The last test starts no service and looks at what the
 * SDK binding gives by itself.
 */
#include <gtest/gtest.h>

#include "ads/adapters/sdk/SimulatedAdMediationSdk.h"
#include "ads/sdk/SdkBinding.h"
#include "ads/standins/ToastManager.h"
#include "tests/ads/support/AdsFixture.h"

namespace adstest {
namespace {

using Strings = std::vector<std::string>;

// The simulated network plays the ad flows through the real adapter and ad service.
class SimulatedAdMediationSdkTest : public AdsFixture {
protected:
    // Edit the returned asset before StartOn, which builds the network from it. Start-up takes 0.5
    // s and a rewarded load 2 s, so a first video can be ready at about 2.5 s.
    SimulatedAdNetworkSettings* Settings() {
        auto* settings = NewAsset<SimulatedAdNetworkSettings>("SimulatedAdNetworkSettings");
        settings->InitializeSeconds = 0.5f;
        settings->Rewarded.LoadSeconds = 2;
        settings->Rewarded.ShowSeconds = 5;
        settings->Interstitial.LoadSeconds = 1;
        settings->Banner.LoadSeconds = 3;
        return settings;
    }
    // The ad service on the simulated network (the ad network's units, no fake SDK).
    AdvertisementManager& StartOn(const SimulatedAdNetworkSettings& settings, bool showBannerOnLoad = false) {
        network = std::make_shared<SimulatedAdMediationSdk>(settings);
        MakeAdNetwork();
        // Empties the fixture's pointer, so tests here must go through network; sdk-> would
        // dereference null.
        sdk.reset();
        // Bound after MakeAdNetwork and before the managers, so the service starts with this
        // network whatever that helper bound.
        SdkBinding<IAdMediationSdk>::Bind(network);
        adSettings->BannerLoadingDelay = 1;
        adSettings->ShouldShowBannerOnLoad = showBannerOnLoad;
        MakeGameManager({adConfig, CapturingAnalyticsConfig(AnalyticsType::All)});
        MakeScreensManager();
        return AdvertisementManager::Instance();
    }
    std::vector<std::string> Revenue() {
        std::vector<std::string> values;
        for (const CapturedSend& send : Captured())
            if (send.kind == "revenue") values.push_back(send.revenue->AdUnitIdentifier + " " + std::to_string(send.revenue->Value));
        return values;
    }

    std::shared_ptr<SimulatedAdMediationSdk> network;
};

TEST_F(SimulatedAdMediationSdkTest, AVideoLoadsAfterItsDelayShowsPaysAndRewardsWhenWatchedToTheEnd) {
    AdvertisementManager& ads = StartOn(*Settings());
    const engine::Task<> ready = ads.LoadingAwait();
    Seconds(0.4);
    EXPECT_FALSE(ready.IsCompleted());
    Seconds(0.2);
    EXPECT_TRUE(ready.IsCompleted()) << "initialised after 0.5 s";
    EXPECT_EQ(network->Consent(), AdUserConsent::Denied);
    EXPECT_FALSE(ads.IsVideoAdAvailable());
    Seconds(2.1);
    ASSERT_TRUE(ads.IsVideoAdAvailable()) << "loaded 2 s after the first load request";

    std::vector<bool> answers;
    ads.ShowVideo([&](bool earned) { answers.push_back(earned); }, "revive");
    ASSERT_TRUE(network->CurrentShownAd().has_value());
    EXPECT_EQ(network->CurrentShownAd()->AdUnitId, "rewarded-unit-01");
    // The ad runs 5 s: at 4.8 s it must still be open, and 0.4 s later, at 5.2 s, it has closed
    // itself and earned the reward.
    Seconds(4.8);
    EXPECT_TRUE(answers.empty());
    Seconds(0.4);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(network->CurrentShownAd().has_value());
    EXPECT_EQ(Revenue(), Strings{"rewarded-unit-01 0.010000"});
}

TEST_F(SimulatedAdMediationSdkTest, AVideoClosedEarlyIsNotEarned) {
    AdvertisementManager& ads = StartOn(*Settings());
    Seconds(3);
    std::vector<bool> answers;
    ads.ShowVideo([&](bool earned) { answers.push_back(earned); }, "revive");
    int changes = 0;
    network->OnShownAdChanged.Add([&] { ++changes; });
    network->CloseShownAd(false);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(changes, 1);
    // Longer than the 5 s show time, so an auto-close still pending would add a second answer
    // here.
    Seconds(6);
    EXPECT_EQ(answers, std::vector<bool>{false}) << "the stopped auto-close never comes";
}

TEST_F(SimulatedAdMediationSdkTest, FailedLoadsAndAnEmptyNetworkArePlayedAsTheSettingsSay) {
    SimulatedAdNetworkSettings* settings = Settings();
    settings->Rewarded.FailedLoadsFirst = 2;
    settings->Interstitial.HasFill = false;
    AdvertisementManager& ads = StartOn(*settings);
    // The checks fall at 2.7, 7.7 and 13.7 s from the start. The first load ends at about 2.5 s
    // and fails; each later one needs a new request and another 2 s.
    Seconds(2.7);
    EXPECT_FALSE(ads.IsVideoAdAvailable()) << "the first load failed";
    Seconds(5);
    EXPECT_FALSE(ads.IsVideoAdAvailable()) << "the poll asked again; the second failed too";
    Seconds(6);
    EXPECT_TRUE(ads.IsVideoAdAvailable()) << "the third load fills";
    Seconds(20);
    // Asked of the adapter itself, so the service's level and cooldown gates cannot be the reason
    // for the false.
    EXPECT_FALSE(ads.CurrentAdvertisement()->IsInterstitialReady()) << "no fill at all";
}

TEST_F(SimulatedAdMediationSdkTest, DisplayFailuresClicksAndAnInterstitialThatStaysOpen) {
    SimulatedAdNetworkSettings* settings = Settings();
    settings->Rewarded.DisplayFails = true;
    settings->Interstitial.IsClicked = true;
    // Zero means no auto-close: the ad is still up after 60 s and goes only with CloseShownAd.
    settings->Interstitial.ShowSeconds = 0;
    AdvertisementManager& ads = StartOn(*settings);
    StatisticsManager::Instance().SetCompletedLevelsCount(2);
    Seconds(3);
    std::vector<bool> answers;
    ads.ShowVideo([&](bool earned) { answers.push_back(earned); }, "revive");
    EXPECT_EQ(answers, std::vector<bool>{false});
    // Even a video that failed to display starts the 30 s cooldown, so the interstitial has to
    // wait for it to pass.
    Seconds(31);
    ads.ShowInterstitial("win", [&](bool over) { answers.push_back(over); });
    EXPECT_EQ(answers, (std::vector<bool>{false, true})) << "over once displayed";
    EXPECT_TRUE(network->CurrentShownAd().has_value()) << "it stays until closed";
    Seconds(60);
    EXPECT_TRUE(network->CurrentShownAd().has_value());
    network->CloseShownAd(true);
    EXPECT_FALSE(network->CurrentShownAd().has_value());
}

TEST_F(SimulatedAdMediationSdkTest, TheBannerLoadsByItselfAndShowsOnLoad) {
    AdvertisementManager& ads = StartOn(*Settings(), true);
    // The banner waits 1 s and loads for 3 s. Even counted from the end of the 0.5 s start-up that
    // is 4.5 s, so 1.2 s is too early and 4.7 s is enough.
    Seconds(1.2);
    EXPECT_FALSE(ads.CurrentBannerInfo().IsActive);
    Seconds(3.5);
    EXPECT_TRUE(ads.CurrentBannerInfo().IsActive);
    EXPECT_TRUE(network->IsBannerShown("banner-unit-0001"));
    ads.HideBanner();
    EXPECT_FALSE(network->IsBannerShown("banner-unit-0001"));
    EXPECT_EQ(Revenue(), Strings{"banner-unit-0001 0.010000"});
}

TEST_F(SimulatedAdMediationSdkTest, TheSameSettingsAndRequestsPlayTheSameCalls) {
    std::vector<std::string> runs[2];
    for (auto& calls : runs) {
        StartOver();
        SimulatedAdNetworkSettings* settings = Settings();
        settings->Rewarded.FailedLoadsFirst = 1;
        AdvertisementManager& ads = StartOn(*settings);
        Seconds(8);
        ads.ShowVideo(nullptr, "a");
        Seconds(12);
        calls = network->Calls();
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_FALSE(runs[0].empty());
}

TEST_F(SimulatedAdMediationSdkTest, OnlyDebugBuildsFallBackToTheSimulatedNetwork) {
    // No StartOn here: nothing in this test binds an SDK, so Current has to supply the fallback
    // itself.
    const std::shared_ptr<IAdMediationSdk> standIn = SdkBinding<IAdMediationSdk>::Current();
#ifdef NDEBUG
    EXPECT_EQ(standIn, nullptr) << "a player build never shows a simulated ad";
#else
    EXPECT_NE(std::dynamic_pointer_cast<SimulatedAdMediationSdk>(standIn), nullptr);
    ExpectErrors(1, "Can't find resource of SimulatedAdNetworkSettings");
#endif
}

}  // namespace
}  // namespace adstest
