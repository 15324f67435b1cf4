/*
 * Checks the whole course of a rewarded video request: whether an ad is offered, what happens to
 * sound and interface meanwhile, which events are sent and whether the reward is earned. ShowVideo
 * looks at network and readiness, and either shows the ad or answers false, usually with a toast;
 * for a shown ad the SDK's notices decide the answer. Request holds those notices back to read the
 * state in between, while other tests let them come at once. The placement and last-ad tests
 * follow what is remembered around a request.
 */
#include <gtest/gtest.h>

#include "ads/standins/NetworkManager.h"
#include "ads/standins/ToastManager.h"
#include "tests/ads/support/AdsFixture.h"

namespace adstest {
namespace {

class RewardedVideoTest : public AdsFixture {
protected:
    // Asks for one video and records what came of it; the SDK holds its answer back so the
    // state while the ad shows can be seen, then answers with its script.
    struct Outcome {
        std::vector<bool> answers;
        std::vector<std::string> events;
        std::vector<std::string> toasts;
        std::vector<std::string> journal;
        bool soundPausedWhileShowing = false;
        bool soundResumedAfter = false;
        bool askedForLoad = false;
    };
    // The steps must keep this order: ShowVideo starts the ad, the sound is read while the notices
    // are still held, and Deliver then ends it. Events, journal and calls are taken afterwards,
    // which also empties them for the next request.
    Outcome Request(AdvertisementManager& ads, const std::string& placement = "shop_coins") {
        Outcome outcome;
        sdk->answerAtOnce = false;
        // Reading the toast list does not empty it. With one toast from an earlier request the
        // count is 1, and only entries from index 1 on belong to this one.
        const std::size_t toastsBefore = ToastManager::Instance().ShownToasts().size();
        ads.ShowVideo([&](bool earned) { outcome.answers.push_back(earned); }, placement);
        outcome.soundPausedWhileShowing = SoundHeld();
        sdk->Deliver();
        // Music and effects must both be free again; one still held counts as not resumed.
        outcome.soundResumedAfter = !MusicHeld() && !SfxHeld();
        outcome.events = TakeEvents();
        const auto& toasts = ToastManager::Instance().ShownToasts();
        outcome.toasts.assign(toasts.begin() + static_cast<std::ptrdiff_t>(toastsBefore), toasts.end());
        outcome.journal = TakeJournal();
        for (const std::string& call : sdk->TakeCalls())
            if (call.starts_with("LoadRewardedAd")) outcome.askedForLoad = true;
        return outcome;
    }
};

using Strings = std::vector<std::string>;

TEST_F(RewardedVideoTest, FlowsOverReadinessNetworkAndARepeatedNotAvailable) {
    struct Case {
        const char* name;
        bool videoReady;
        bool network;
        bool afterNotAvailable;  // the request before this one found no video
        Strings events;
        Strings toasts;
        Strings journal;
        bool paused;
        bool loads;  // the no-video path asks for one, and a shown video is refilled
        std::vector<bool> answers;
    };
    const Strings shown{"video_ads_available success", "video_ads_started start", "video_ads_watch watched"};
    const Strings noNetwork{"video_ads_available not_available"};
    const Strings blocked{"block", "unblock"};
    // Three switches give 2 x 2 x 2 = 8 cases. Being offline outranks readiness, so a ready video
    // is still refused with no_network. After a not-available answer, a request that again finds
    // no video stays silent, online or not; once a video is ready the usual rules apply again.
    const std::vector<Case> cases{
        {"ready, online", true, true, false, shown, {}, blocked, true, true, {true}},
        {"ready, offline", true, false, false, noNetwork, {"no_network"}, blocked, false, false, {false}},
        {"not ready, online", false, true, false, noNetwork, {"no_video"}, blocked, false, true, {false}},
        {"not ready, offline", false, false, false, noNetwork, {"no_network"}, blocked, false, false, {false}},
        {"not ready again, online", false, true, true, {}, {}, {}, false, false, {false}},
        {"not ready again, offline", false, false, true, {}, {}, {}, false, false, {false}},
        {"ready after not available", true, true, true, shown, {}, blocked, true, true, {true}},
        {"ready after not available, offline", true, false, true, noNetwork, {"no_network"}, blocked, false, false, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOver();
        AdvertisementManager& ads = StartAds();
        // The first request finds no video and leaves the service in that state; its own outcome
        // is not judged. Readiness and network are set only afterwards, for the request under
        // test.
        if (c.afterNotAvailable) {
            sdk->rewardedReady = false;
            Request(ads);
        }
        sdk->rewardedReady = c.videoReady;
        NetworkManager::Instance().SetHasNetwork(c.network);
        // Load requests from start-up would otherwise count as askedForLoad.
        sdk->TakeCalls();
        const Outcome outcome = Request(ads);
        EXPECT_EQ(outcome.answers, c.answers);
        EXPECT_EQ(outcome.events, c.events);
        EXPECT_EQ(outcome.toasts, c.toasts);
        EXPECT_EQ(outcome.journal, c.journal) << "the interface is blocked from the request to its outcome";
        EXPECT_EQ(outcome.soundPausedWhileShowing, c.paused);
        EXPECT_TRUE(outcome.soundResumedAfter);
        EXPECT_EQ(outcome.askedForLoad, c.loads);
    }
}

TEST_F(RewardedVideoTest, TheEventsCarryTheAdTheConnectionAndTheLevel) {
    AdvertisementManager& ads = StartAds();
    CurrentLevelAnalyticsInfo level;
    level.LevelNumber = 7;
    level.LevelName = "desert_3";
    level.LevelCount = 12;
    level.LevelLoop = 1;
    level.LevelRandom = true;
    level.LevelType = "Boss";
    StatisticsManager::Instance().SetLastLevelAnalyticsInfo(level);
    sdk->rewardedReady = true;
    ads.ShowVideo(nullptr, "Shop_Coins");

    const auto& sends = Captured();
    // Available, started and watch, in that order; a different count stops the test here, before
    // index 2 is read.
    ASSERT_EQ(sends.size(), 3u);
    for (const CapturedSend& send : sends) {
        EXPECT_EQ(send.Text("ad_type"), "rewarded");
        EXPECT_EQ(send.Text("placement"), "shop_coins") << "placements are sent in lower case";
        EXPECT_EQ(send.Text("connection"), "True");
    }
    const AnalyticsParameters& watch = *sends[2].parameters;
    std::vector<std::string> keys;
    // Gathered in stored order, so the comparison fixes the order of the keys too, not just their
    // presence.
    for (const auto& [key, value] : watch) keys.push_back(key);
    EXPECT_EQ(keys, (Strings{"ad_type", "placement", "result", "connection", "level_number", "level_name", "level_count",
                             "level_diff", "level_loop", "level_random", "level_type", "game_mode"}));
    EXPECT_EQ(*watch.Find("level_number"), AnalyticsValue(7));
    EXPECT_EQ(*watch.Find("level_name"), AnalyticsValue("desert_3"));
    EXPECT_EQ(*watch.Find("level_random"), AnalyticsValue(true));
    EXPECT_EQ(*watch.Find("level_diff"), AnalyticsValue("")) << "an absent text travels as an empty one";
    EXPECT_EQ(*watch.Find("game_mode"), AnalyticsValue(""));
}

TEST_F(RewardedVideoTest, AHiddenVideoWithoutARewardIsNotEarnedAndAClickIsReported) {
    struct Case {
        const char* name;
        std::vector<Notice> script;
        bool earned;
        const char* result;
    };
    // Hidden closes the matter, so a reward after it is too late. A click changes only the
    // reported result: the reward is still earned. A failed display followed by hidden still gives
    // one answer.
    for (const Case& c : {Case{"reward, then hidden", {Notice::Displayed, Notice::Reward, Notice::Hidden}, true, "watched"},
                          Case{"hidden first", {Notice::Displayed, Notice::Hidden, Notice::Reward}, false, "canceled"},
                          Case{"clicked", {Notice::Displayed, Notice::Clicked, Notice::Reward, Notice::Hidden}, true, "clicked"},
                          Case{"display failed", {Notice::DisplayFailed, Notice::Hidden}, false, "canceled"}}) {
        SCOPED_TRACE(c.name);
        StartOver();
        AdvertisementManager& ads = StartAds();
        sdk->rewardedReady = true;
        sdk->rewardedScript = c.script;
        std::vector<bool> answers;
        ads.ShowVideo([&](bool earned) { answers.push_back(earned); }, "chest");
        EXPECT_EQ(answers, std::vector<bool>{c.earned}) << "one answer, from the first deciding notice";
        EXPECT_EQ(TakeEvents().back(), std::string("video_ads_watch ") + c.result);
        EXPECT_TRUE(ads.IsAdLocked()) << "the cooldown starts after every finished video";
        EXPECT_EQ(StatisticsManager::Instance().LastAdType(), AdType::None);
    }
}

TEST_F(RewardedVideoTest, TheNextVideoPlacementServesOneRequestWithoutItsOwn) {
    AdvertisementManager& ads = StartAds();
    sdk->rewardedReady = true;
    ads.SetNextVideoPlacement("free_reward_for_ad");
    ads.ShowVideo(nullptr, "own_placement");
    EXPECT_EQ(Captured().front().Text("placement"), "own_placement");
    EXPECT_EQ(ads.NextVideoPlacement(), "free_reward_for_ad") << "a request with its own placement leaves it";
    // Without this the count of three below would include the first video's events.
    Captured().clear();

    // Showing a video uses it up, so the second request needs a new one; CanSpendValue is false
    // without it.
    sdk->rewardedReady = true;
    bool paid = false;
    ASSERT_TRUE(ads.CanSpendValue(250));
    ads.TrySpendValue([&](bool success) { paid = success; }, 250);
    EXPECT_TRUE(paid) << "one video pays any price";
    ASSERT_EQ(Captured().size(), 3u);
    // TrySpendValue is given no placement, so the stored one is used for all three events and is
    // cleared afterwards.
    for (const CapturedSend& send : Captured()) EXPECT_EQ(send.Text("placement"), "free_reward_for_ad");
    EXPECT_EQ(ads.NextVideoPlacement(), "");
    EXPECT_FALSE(ads.CanSpendValue(1)) << "the video is used up";
}

TEST_F(RewardedVideoTest, AVideoUnderWayIsSavedAsTheLastAdUntilItEnds) {
    AdvertisementManager& ads = StartAds();
    sdk->rewardedReady = true;
    // With the notices sent at once, the record would be set and cleared again before ShowVideo
    // returned.
    sdk->answerAtOnce = false;
    ads.ShowVideo(nullptr, "double_reward");
    EXPECT_EQ(StatisticsManager::Instance().LastAdType(), AdType::Rewarded);
    EXPECT_EQ(StatisticsManager::Instance().LastAdPlacement(), "double_reward");
    sdk->Deliver();
    EXPECT_EQ(StatisticsManager::Instance().LastAdType(), AdType::None);
    EXPECT_EQ(StatisticsManager::Instance().LastAdPlacement(), "");
}

}  // namespace
}  // namespace adstest
