/*
 * Follows the banner from request to display and back, watching the service's state event on one
 * side and the fake SDK's call log on the other. A banner shows once it is both wanted, through
 * ShowBanner or the show-on-load setting, and loaded; HideBanner withdraws the wish. Tests of this
 * path start with StartBanner, pass the creation delay with BannerCreated and report a load with
 * BannerLoads, while the changes list gathers the events in order.
 */
#include <gtest/gtest.h>

#include "tests/ads/support/AdsFixture.h"

namespace adstest {
namespace {

using Strings = std::vector<std::string>;

class BannerTest : public AdsFixture {
protected:
    AdvertisementManager& StartBanner(bool showOnLoad = false) {
        MakeAdNetwork();
        adSettings->ShouldShowBannerOnLoad = showOnLoad;
        AdvertisementManager& ads = StartAdsOnNetwork();
        ads.OnBannerStateChanged.Add([this](const BannerShowInfo& info) {
            changes.push_back(info.IsActive ? "active " + std::to_string(static_cast<int>(info.Height)) : "inactive");
        });
        return ads;
    }
    AdvertisementManager& StartAdsOnNetwork() {
        MakeGameManager({adConfig, CapturingAnalyticsConfig()});
        AdvertisementManager& ads = AdvertisementManager::Instance();
        // Drops the calls made during start-up; TakeCalls empties the log, so each later check
        // sees only what came after the one before.
        sdk->TakeCalls();
        return ads;
    }
    // The adapter prepares its banner after BannerLoadingDelay (30 s) of real time.
    void BannerCreated() {
        Seconds(30.1);
        Strings calls = sdk->TakeCalls();
        std::erase_if(calls, [](const std::string& call) { return call.starts_with("Load"); });
        EXPECT_EQ(calls, (Strings{"CreateBanner banner-unit-0001 at 7", "SetBannerBackgroundColor banner-unit-0001"}));
    }
    Strings BannerCalls() {
        Strings calls = sdk->TakeCalls();
        // Keeps ShowBanner and HideBanner. CreateBanner ends in "at 7" and
        // SetBannerBackgroundColor has "Color" before the id, so both drop out.
        std::erase_if(calls, [](const std::string& call) { return !call.ends_with("Banner banner-unit-0001"); });
        return calls;
    }

    Strings changes;
};

TEST_F(BannerTest, AWantedBannerIsRetriedUntilLoadedThenShownAtItsHeightAndHiddenAgain) {
    AdvertisementManager& ads = StartBanner();
    ads.ShowBanner("menu");
    EXPECT_FALSE(ads.CurrentBannerInfo().IsActive) << "pending: nothing is loaded yet";
    BannerCreated();
    sdk->BannerLoads(true);
    EXPECT_TRUE(changes.empty()) << "loaded while pending: the retry shows it";
    Seconds(5);
    EXPECT_EQ(changes, Strings{"active 192"}) << "0.1 of a 1920-pixel screen";
    EXPECT_EQ(BannerCalls(), Strings{"ShowBanner banner-unit-0001"});
    // Held by reference: after HideBanner the same object reads a height of 0, so the service
    // updates it in place.
    const BannerShowInfo& info = ads.CurrentBannerInfo();
    EXPECT_TRUE(info.IsActive);
    EXPECT_EQ(info.HeightLocation, CommonBannerHeightLocation::Bottom);
    // A bottom banner gives its signed height as negative, 192 becoming -192.
    EXPECT_FLOAT_EQ(info.SignedHeight(), -192);

    ads.ShowBanner("menu");
    EXPECT_EQ(BannerCalls(), Strings{}) << "an active banner is not shown again";
    changes.clear();
    ads.HideBanner();
    EXPECT_EQ(changes, Strings{"inactive"});
    EXPECT_FLOAT_EQ(info.Height, 0);
    EXPECT_EQ(BannerCalls(), Strings{"HideBanner banner-unit-0001"});
    Seconds(10);
    EXPECT_EQ(BannerCalls(), Strings{}) << "no longer wanted, nothing retries";
}

TEST_F(BannerTest, WithShowOnLoadTheBannerShowsWhenLoadedUnlessHidden) {
    AdvertisementManager& ads = StartBanner(true);
    BannerCreated();
    sdk->BannerLoads(true);
    EXPECT_EQ(changes, Strings{"active 192"}) << "wanted from the start, though nobody asked";
    EXPECT_EQ(BannerCalls(), Strings{"ShowBanner banner-unit-0001"});

    ads.HideBanner();
    changes.clear();
    sdk->BannerLoads(true);
    EXPECT_TRUE(changes.empty()) << "a reload after HideBanner shows nothing";
}

TEST_F(BannerTest, HideBannerWhilePendingStopsTheRetryWithoutAnEvent) {
    AdvertisementManager& ads = StartBanner();
    BannerCreated();
    ads.ShowBanner("menu");
    ads.HideBanner();
    // Neither the load notice nor the retry, given 6 s here, may show the banner; it was never
    // active, so hiding it also sends nothing to the SDK.
    sdk->BannerLoads(true);
    Seconds(6);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(BannerCalls(), Strings{});
}

TEST_F(BannerTest, DisabledAdsHideTheBannerAndRefuseNewOnes) {
    AdvertisementManager& ads = StartBanner(true);
    BannerCreated();
    sdk->BannerLoads(true);
    ads.OnAdsDisablingChanged.Add([this](bool disabled) { changes.push_back(disabled ? "disabled" : "enabled"); });
    changes.clear();
    sdk->TakeCalls();

    ads.SetIsAdsDisabled(true);
    // The order counts: the banner is gone before listeners hear that ads are disabled.
    EXPECT_EQ(changes, (Strings{"inactive", "disabled"}));
    EXPECT_EQ(BannerCalls(), Strings{"HideBanner banner-unit-0001"});
    changes.clear();
    ads.ShowBanner("menu");
    sdk->BannerLoads(true);
    Seconds(6);
    EXPECT_TRUE(changes.empty()) << "ShowBanner does nothing while ads are disabled";
    EXPECT_EQ(BannerCalls(), Strings{});

    // Restart keeps the saved data, unlike StartOver, after which a disabled switch is no longer
    // set.
    Restart();
    StartBanner(true);
    EXPECT_TRUE(AdvertisementManager::Instance().IsAdsDisabled()) << "the switch is saved";
}

TEST_F(BannerTest, BannerHeightIsAShareOfTheScreenAndAtLeastTheMinimum) {
    struct Case {
        float screenHeight;
        float ratio;
        float height;
    };
    AdvertisementManager& ads = StartBanner();
    // The height is worked out on each call from the current screen and ratio: 480 x 0.01 = 4.8 is
    // raised to 50, while 400 x 0.125 is exactly 50.
    for (const Case& c : {Case{2340, 0.1f, 234}, Case{480, 0.01f, 50}, Case{1920, 0.1f, 192}, Case{400, 0.125f, 50}}) {
        runtime->App().screenHeight = c.screenHeight;
        adSettings->BannerHeightRatio = c.ratio;
        EXPECT_FLOAT_EQ(ads.BannerHeight(), c.height) << c.screenHeight << " x " << c.ratio;
    }
}

TEST_F(BannerTest, ShortBannerIdsCreateNoBannerButLongerOnesDo) {
    struct Case {
        const char* id;
        bool created;
        bool passedOn;
    };
    // Lengths 0, 1, 10 and 11 mark two limits: creation needs more than 10 characters, while show
    // and hide are passed on for an id that is not empty.
    for (const Case& c : {Case{"", false, false}, Case{"0", false, true}, Case{"0123456789", false, true}, Case{"0123456789a", true, true}}) {
        SCOPED_TRACE(std::string("id '") + c.id + "'");
        StartOver();
        MakeAdNetwork();
        adSettings->BannerAdUnitId = c.id;
        AdvertisementManager& ads = StartAdsOnNetwork();
        Seconds(30.1);
        // Called on the adapter, past the service's wanted and loaded checks, so show and hide
        // reach the SDK with nothing loaded.
        ads.CurrentAdvertisement()->ShowBanner();
        ads.CurrentAdvertisement()->HideBanner();
        Strings calls = sdk->TakeCalls();
        std::erase_if(calls, [](const std::string& call) { return call.starts_with("Load"); });
        Strings expected;
        if (c.created) expected = {std::string("CreateBanner ") + c.id + " at 7", std::string("SetBannerBackgroundColor ") + c.id};
        if (c.passedOn) {
            expected.push_back(std::string("ShowBanner ") + c.id);
            expected.push_back(std::string("HideBanner ") + c.id);
        }
        EXPECT_EQ(calls, expected);
    }
}

}  // namespace
}  // namespace adstest
