/*
 * Checks when an interstitial request is let through, what it answers and when. Completed levels,
 * the cooldown lock and the disabled switch are gates: a closed one answers false without an
 * event, a block of the interface or an SDK call. Past them the interface is blocked and the ad is
 * shown, or a load is requested if none is ready. For a shown ad the first deciding notice gives
 * the answer, frees the interface and starts the cooldown, even if the ad is still open.
 */
#include <gtest/gtest.h>

#include "ads/standins/NetworkManager.h"
#include "ads/standins/ToastManager.h"
#include "tests/ads/support/AdsFixture.h"

namespace adstest {
namespace {

using Strings = std::vector<std::string>;

class InterstitialTest : public AdsFixture {
protected:
    // Normal and bonus levels are added up against the minimum of 2. The ad is made ready, so a
    // refusal can only come from a gate.
    AdvertisementManager& StartWithLevels(int normal, int bonus = 0) {
        AdvertisementManager& ads = StartAds();
        StatisticsManager::Instance().SetCompletedLevelsCount(normal);
        StatisticsManager::Instance().SetCompletedBonusLevelsCount(bonus);
        sdk->interstitialReady = true;
        return ads;
    }
    // For requests answered before ShowInterstitial returns: the callback writes to a local vector
    // that is gone afterwards. The vector, rather than a bool, also reveals a missing or second
    // answer.
    std::vector<bool> Ask(AdvertisementManager& ads, const std::string& placement = "WinScreen") {
        std::vector<bool> answers;
        ads.ShowInterstitial(placement, [&](bool value) { answers.push_back(value); });
        return answers;
    }
};

TEST_F(InterstitialTest, EachGateRefusesSilentlyAndOpenGatesShowTheAd) {
    struct Case {
        const char* name;
        int normalLevels;
        int bonusLevels;
        bool locked;
        bool disabled;
        bool shown;
    };
    for (const Case& c : {Case{"no level completed", 0, 0, false, false, false},
                          Case{"one level", 1, 0, false, false, false},
                          Case{"one normal and one bonus level", 1, 1, false, false, true},
                          Case{"two levels, cooldown running", 2, 0, true, false, false},
                          Case{"two levels, ads disabled", 2, 0, false, true, false},
                          Case{"every gate closed", 0, 0, true, true, false},
                          Case{"three levels", 3, 0, false, false, true}}) {
        SCOPED_TRACE(c.name);
        // Without this the disabled switch, which is saved, would still close the gate in the last
        // case.
        StartOver();
        AdvertisementManager& ads = StartWithLevels(c.normalLevels, c.bonusLevels);
        if (c.locked) ads.AddAdLocker();
        if (c.disabled) ads.SetIsAdsDisabled(true);
        Captured().clear();
        EXPECT_EQ(Ask(ads), std::vector<bool>{c.shown});
        if (c.shown) {
            EXPECT_EQ(TakeEvents(), (Strings{"video_ads_available success", "video_ads_started start", "video_ads_watch watched"}));
            EXPECT_EQ(TakeJournal(), (Strings{"block", "unblock"}));
        } else {
            EXPECT_EQ(TakeEvents(), Strings{}) << "a refusal reports nothing";
            EXPECT_EQ(TakeJournal(), Strings{}) << "and blocks nothing";
            EXPECT_EQ(sdk->TakeCalls(), Strings{});
        }
    }
}

TEST_F(InterstitialTest, NotReadyAsksForALoadAndAnswersFalseWithoutAToast) {
    AdvertisementManager& ads = StartWithLevels(2);
    sdk->interstitialReady = false;
    // Offline, a rewarded video would give a no_network toast and request no load; an interstitial
    // stays quiet and requests one all the same.
    NetworkManager::Instance().SetHasNetwork(false);
    Captured().clear();
    sdk->TakeCalls();
    EXPECT_EQ(Ask(ads, "WinScreen"), std::vector<bool>{false});
    ASSERT_EQ(Captured().size(), 1u);
    EXPECT_EQ(Captured()[0].name, "video_ads_available");
    EXPECT_EQ(Captured()[0].Text("result"), "not_available");
    EXPECT_EQ(Captured()[0].Text("placement"), "WinScreen") << "an interstitial's placement is sent as it is";
    EXPECT_EQ(Captured()[0].Text("ad_type"), "interstitial");
    EXPECT_EQ(sdk->TakeCalls(), Strings{"LoadInterstitial interstitial-unit-01"});
    EXPECT_TRUE(ToastManager::Instance().ShownToasts().empty());
    EXPECT_EQ(TakeJournal(), (Strings{"block", "unblock"}));
}

TEST_F(InterstitialTest, ItCountsAsOverOnceDisplayedWhileStillOnScreen) {
    AdvertisementManager& ads = StartWithLevels(2);
    // Notices wait for DeliverNext, so the state between them can be checked.
    sdk->answerAtOnce = false;
    sdk->interstitialScript = {Notice::Displayed, Notice::Clicked, Notice::Hidden};
    Captured().clear();
    std::vector<bool> received;
    ads.ShowInterstitial("WinScreen", [&](bool value) { received.push_back(value); });
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(MusicHeld());
    EXPECT_EQ(TakeJournal(), Strings{"block"});

    sdk->DeliverNext();  // displayed
    EXPECT_EQ(received, std::vector<bool>{true});
    EXPECT_FALSE(MusicHeld()) << "sound resumes under the ad";
    EXPECT_EQ(TakeJournal(), Strings{"unblock"});
    // The cooldown starts at the display, not at the close.
    EXPECT_TRUE(ads.IsAdLocked());
    EXPECT_EQ(TakeEvents(), (Strings{"video_ads_available success", "video_ads_started start", "video_ads_watch watched"}));

    sdk->DeliverNext();  // clicked: too late to be reported
    sdk->DeliverNext();  // hidden: the callback is gone
    EXPECT_EQ(received, std::vector<bool>{true});
    EXPECT_EQ(TakeEvents(), Strings{});
}

TEST_F(InterstitialTest, DisplayedReportsWatchedWhileStillOnScreenAndAFailureAnswersTrueToo) {
    struct Case {
        const char* name;
        std::vector<Notice> script;
        const char* result;
    };
    // The first deciding notice fixes the result: in the last case hidden comes first, so the
    // later displayed cannot turn canceled into watched.
    for (const Case& c : {Case{"displayed, clicked, hidden", {Notice::Displayed, Notice::Clicked, Notice::Hidden}, "watched"},
                          Case{"display failed", {Notice::DisplayFailed}, "canceled"},
                          Case{"hidden before displayed", {Notice::Hidden, Notice::Displayed}, "canceled"}}) {
        SCOPED_TRACE(c.name);
        StartOver();
        AdvertisementManager& ads = StartWithLevels(2);
        sdk->interstitialScript = c.script;
        Captured().clear();
        EXPECT_EQ(Ask(ads), std::vector<bool>{true}) << "true once a shown ad is over, whatever its outcome";
        EXPECT_EQ(TakeEvents().back(), std::string("video_ads_watch ") + c.result);
        EXPECT_TRUE(ads.IsAdLocked());
        EXPECT_FALSE(MusicHeld());
    }
}

TEST_F(InterstitialTest, AFinishedRewardedVideoHoldsInterstitialsBackForTheCooldown) {
    AdvertisementManager& ads = StartWithLevels(2);
    sdk->rewardedReady = true;
    ads.ShowVideo(nullptr, "bonus");
    EXPECT_EQ(Ask(ads), std::vector<bool>{false});
    Seconds(29);
    // 29 s is inside the 30 s and 31 s is past them. The refused requests do not restart the
    // cooldown, or the last one would fail.
    EXPECT_EQ(Ask(ads), std::vector<bool>{false}) << "within the 30 s between ads";
    Seconds(2);
    EXPECT_EQ(Ask(ads), std::vector<bool>{true});
}

TEST_F(InterstitialTest, TheStartLockHoldsTheFirstInterstitialBack) {
    MakeAdNetwork();
    // Set before the managers are made, since the lock is already on when the service starts;
    // StartWithLevels leaves no room for this step.
    Configure(*adConfig, {{"_startAdLockDuration", 10}});
    MakeGameManager({adConfig, CapturingAnalyticsConfig()});
    AdvertisementManager& ads = AdvertisementManager::Instance();
    StatisticsManager::Instance().SetCompletedLevelsCount(2);
    sdk->interstitialReady = true;
    EXPECT_TRUE(ads.IsAdLocked());
    EXPECT_EQ(Ask(ads), std::vector<bool>{false});
    // 11 s is past the 10 s start lock yet short of the 30 s between ads, so it is the start lock
    // alone that held the ad back.
    Seconds(11);
    EXPECT_EQ(Ask(ads), std::vector<bool>{true});
}

}  // namespace
}  // namespace adstest
