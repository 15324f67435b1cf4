/*
 * Drives the mediation adapter against a fake SDK that records calls and plays back scripted
 * notices. Tests set the fake's readiness, script and timing, act through the adapter, then
 * compare the recorded calls, the callback answers and the ready count. They cover consent before
 * start-up, one answer per show, revenue reporting, the debug switch and the fallback for foreign
 * settings. The last test exercises the dummy adapter alone. State such as saved consent lives in
 * the fixture's runtime, so the tests restart it where a fresh player is needed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ads/adapters/ApplovinAdvertisement.h"
#include "ads/adapters/DummyAdvertisementSettings.h"
#include "ads/consent/ConsentDecision.h"
#include "ads/sdk/SdkBinding.h"
#include "tests/ads/support/AdsFixture.h"

namespace adstest {
namespace {

using Strings = std::vector<std::string>;

class ApplovinAdvertisementTest : public AdsFixture {
protected:
    // An adapter over the fake SDK, initialised with `settings` (the network's own by default).
    std::shared_ptr<ApplovinAdvertisement> Adapter(AdvertisementSettingsBase* settings = nullptr) {
        // A test that must configure the fake before initialisation calls MakeAdNetwork itself;
        // the others get it made here.
        if (!sdk) MakeAdNetwork();
        auto adapter = std::make_shared<ApplovinAdvertisement>(sdk);
        adapter->Initialize(settings ? settings : adSettings, [this] { ++readyCount; });
        return adapter;
    }
    // Taking the calls also empties the fake's record, so each check sees only what happened since
    // the previous one. Calls unrelated to consent or start-up are dropped.
    Strings ConsentCalls() {
        Strings calls = sdk->TakeCalls();
        std::erase_if(calls, [](const std::string& call) { return call != "InitializeSdk" && !call.starts_with("SetUserConsent"); });
        return calls;
    }

    int readyCount = 0;
};

TEST_F(ApplovinAdvertisementTest, TheSdkIsToldOnlyTheConsentThePlayerSettled) {
    struct Case {
        const char* name;
        bool savedAcceptance;
        // Empty means the popup question has not been answered yet, which differs from an answer
        // of false.
        std::optional<bool> popupRequired;
        Strings calls;
    };
    // Only the last case holds the SDK back. In the second, the per-run flag is true but no
    // acceptance is saved, so the SDK starts with Denied: the flag alone does not count as
    // consent.
    for (const Case& c : {Case{"accepted in an earlier run", true, std::nullopt, {"SetUserConsent Granted", "InitializeSdk"}},
                          Case{"the consent step has only started", false, std::nullopt, {"SetUserConsent Denied", "InitializeSdk"}},
                          Case{"no popup for this player", false, false, {"SetUserConsent NotApplicable", "InitializeSdk"}},
                          Case{"popup needed, not yet accepted", false, true, {}}}) {
        SCOPED_TRACE(c.name);
        // Clears the acceptance saved by an earlier case, which would otherwise turn the following
        // ones into Granted.
        StartOver();
        readyCount = 0;
        // The consent step sets the per-run flag at the start of its check, before any answer.
        StatisticsManager::Instance().SetIsAcceptedConsentFlow(true);
        if (c.savedAcceptance) Gdpr::ConsentDecision::Instance().Accept();
        if (c.popupRequired) Gdpr::ConsentDecision::Instance().SetPopupRequired(*c.popupRequired);
        const auto adapter = Adapter();
        EXPECT_EQ(ConsentCalls(), c.calls);
        // The ready callback follows the SDK's start, so the case that waits for the popup leaves
        // the count at 0.
        EXPECT_EQ(readyCount, c.calls.empty() ? 0 : 1);
    }
}

TEST_F(ApplovinAdvertisementTest, AwaitedAcceptanceStartsTheSdkAndLaterAnswersReachIt) {
    Gdpr::ConsentDecision& consent = Gdpr::ConsentDecision::Instance();
    consent.SetPopupRequired(true);
    const auto adapter = Adapter();
    EXPECT_FALSE(adapter->HasStartedSdk());
    consent.Accept();
    EXPECT_EQ(ConsentCalls(), (Strings{"SetUserConsent Granted", "InitializeSdk"}));
    EXPECT_EQ(readyCount, 1);
    EXPECT_TRUE(runtime->Save().Load(Gdpr::ConsentDecision::AcceptStorageKey, false));

    // Restart keeps the saved data, so the new adapter finds the acceptance; StartOver further
    // down discards it, and the same steps give Denied.
    Restart();
    const auto started = Adapter();
    EXPECT_EQ(ConsentCalls(), (Strings{"SetUserConsent Granted", "InitializeSdk"})) << "the acceptance was saved";

    StartOver();
    // Held in a local so that the adapter is still alive to receive the answers given below.
    const auto early = Adapter();
    EXPECT_EQ(ConsentCalls(), (Strings{"SetUserConsent Denied", "InitializeSdk"}));
    Gdpr::ConsentDecision::Instance().SetPopupRequired(false);
    EXPECT_EQ(ConsentCalls(), Strings{"SetUserConsent NotApplicable"});
    Gdpr::ConsentDecision::Instance().SetPopupRequired(false);
    EXPECT_EQ(ConsentCalls(), Strings{}) << "an unchanged answer is not passed on again";
}

TEST_F(ApplovinAdvertisementTest, OnlyTheFirstDecidingNoticeAnswersAShow) {
    const auto adapter = Adapter();
    sdk->rewardedReady = true;
    // Displayed decides nothing, Reward answers true, and the Hidden and second Reward that follow
    // are ignored, leaving one answer.
    sdk->rewardedScript = {Notice::Displayed, Notice::Reward, Notice::Hidden, Notice::Reward};
    std::vector<bool> answers;
    adapter->ShowVideo([&](bool earned) { answers.push_back(earned); });
    EXPECT_EQ(answers, std::vector<bool>{true});

    sdk->interstitialReady = true;
    // Clicked only sets the click flag, DisplayFailed answers false, and the late Displayed cannot
    // change that.
    sdk->interstitialScript = {Notice::Clicked, Notice::DisplayFailed, Notice::Displayed};
    adapter->ShowInterstitial([&](bool over) { answers.push_back(over); });
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_TRUE(adapter->IsInterstitialClicked());
    sdk->interstitialReady = true;
    sdk->interstitialScript = {Notice::Displayed};
    adapter->ShowInterstitial([&](bool over) { answers.push_back(over); });
    EXPECT_FALSE(adapter->IsInterstitialClicked()) << "each show starts unclicked";
}

TEST_F(ApplovinAdvertisementTest, ASecondShowWhileOneIsPendingIsAnsweredFalseAtOnce) {
    const auto adapter = Adapter();
    sdk->rewardedReady = true;
    // Holds the notices back until Deliver, which keeps the first show pending while the second is
    // requested.
    sdk->answerAtOnce = false;
    std::vector<std::string> answers;
    adapter->ShowVideo([&](bool earned) { answers.push_back(earned ? "first true" : "first false"); });
    adapter->ShowVideo([&](bool earned) { answers.push_back(earned ? "second true" : "second false"); });
    EXPECT_EQ(answers, Strings{"second false"});
    ExpectLog(engine::LogLevel::Warning, 1, "while another one shows");
    sdk->Deliver();
    // The refused second show leaves the first one's callback in place, so it still gets its own
    // answer.
    EXPECT_EQ(answers, (Strings{"second false", "first true"}));
}

TEST_F(ApplovinAdvertisementTest, RevenueGoesToCloudAnalyticsUnlessNegative) {
    MakeAdNetwork();
    MakeGameManager({CapturingAnalyticsConfig(AnalyticsType::Firebase)});
    const auto adapter = Adapter();
    // Of the five values only 0.0 and 0.015 are passed on; -0.01, NaN and infinity are dropped,
    // which gives the two captured events below.
    for (double value : {0.0, 0.015, -0.01, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        sdk->revenue = value;
        sdk->rewardedReady = true;
        // Hidden ends the show; if it stayed pending, the next round's show would be refused and
        // report no revenue.
        sdk->rewardedScript = {Notice::Revenue, Notice::Hidden};
        adapter->ShowVideo(nullptr);
    }
    // Stops the test on a wrong count, since the lines below index both entries.
    ASSERT_EQ(Captured().size(), 2u);
    const AnalyticsAdRevenueInfo expected{.AdUnitIdentifier = "rewarded-unit-01",
                                          .Currency = "USD",
                                          .NetworkName = "FakeNetwork",
                                          .Value = 0,
                                          .Location = "DE",
                                          .Placement = ""};
    // Zero revenue is still reported, with its unit, network and location filled in.
    EXPECT_EQ(Captured()[0].revenue, expected);
    EXPECT_EQ(Captured()[1].revenue->Value, 0.015);
    EXPECT_EQ(Captured()[1].adapter, AnalyticsType::Firebase);
}

TEST_F(ApplovinAdvertisementTest, UseDebugOpensTheMediationDebuggerOnlyInDebugBuilds) {
    MakeAdNetwork();
    adSettings->UseDebug = true;
    // Leaves the SDK's initialisation open so the test can finish it by hand, twice.
    sdk->initializeAtOnce = false;
    const auto adapter = Adapter();
    // Throws away the calls made while initialising, so the check below sees only those caused by
    // finishing.
    sdk->TakeCalls();
    sdk->FinishInitialize();
    // A repeated finish runs the debug step again, hence two debugger calls or two warnings, but
    // must not repeat the ready callback.
    sdk->FinishInitialize();
    EXPECT_EQ(readyCount, 1) << "the ready callback runs once";
#ifdef NDEBUG
    EXPECT_EQ(sdk->TakeCalls(), Strings{});
    ExpectLog(engine::LogLevel::Warning, 2, "UseDebug is ignored in release builds");
#else
    EXPECT_EQ(sdk->TakeCalls(), (Strings{"ShowMediationDebugger", "ShowMediationDebugger"}));
#endif
}

TEST_F(ApplovinAdvertisementTest, OtherSettingsMakeItBehaveAsTheDummyAdapter) {
    auto* dummy = NewAsset<DummyAdvertisementSettings>("NotMediation");
    const auto adapter = Adapter(dummy);
    ExpectErrors(1, "'NotMediation' are not ApplovinSettings");
    // The fake does have a video, so the false on the next line shows that the adapter no longer
    // asks it.
    sdk->rewardedReady = true;
    EXPECT_FALSE(adapter->IsVideoReady());
    EXPECT_EQ(adapter->GdprStatus(), GdprStatus::ShowPopup);
    // This is the fallback height; an adapter that uses the SDK reports 168 in the next test.
    EXPECT_FLOAT_EQ(adapter->BannerHeight(), 255);
    adapter->LoadVideo();
    adapter->BannerInitialize();
    EXPECT_EQ(sdk->TakeCalls(), Strings{}) << "the SDK is never used";
    // As with the dummy adapter, readiness is announced on the next frame and not inside
    // Initialize.
    EXPECT_EQ(readyCount, 0);
    Frame();
    EXPECT_EQ(readyCount, 1);
}

TEST_F(ApplovinAdvertisementTest, ReadinessBeforeInitializeIsFalseAndTheStatusIsNone) {
    MakeAdNetwork();
    const auto adapter = std::make_shared<ApplovinAdvertisement>(sdk);
    // Set before Initialize and left alone, so the change from false to true below comes from the
    // adapter and not from the SDK.
    sdk->rewardedReady = true;
    EXPECT_FALSE(adapter->IsVideoReady());
    EXPECT_EQ(adapter->GdprStatus(), GdprStatus::None);
    EXPECT_FLOAT_EQ(adapter->BannerHeight(), 168) << "the SDK's adaptive height";
    // A null ready callback is accepted.
    adapter->Initialize(adSettings, nullptr);
    EXPECT_TRUE(adapter->IsVideoReady());
}

TEST_F(ApplovinAdvertisementTest, TheDummyAdapterNeverHasAnAdAndAnswersAsItSays) {
    DummyAdvertisement dummy;
    int ready = 0;
    dummy.Initialize(nullptr, [&] { ++ready; });
    // A second Initialize with no callback neither cancels the first one's pending callback nor
    // makes it run twice.
    dummy.Initialize(nullptr, nullptr);
    EXPECT_EQ(ready, 0);
    Frame();
    EXPECT_EQ(ready, 1) << "one frame later";
    EXPECT_FALSE(dummy.IsVideoReady() || dummy.IsInterstitialReady() || dummy.IsBannerReady());
    EXPECT_FALSE(dummy.IsRewardedVideoClicked() || dummy.IsInterstitialClicked() || dummy.IsBannerClicked());
    std::vector<bool> answers;
    dummy.ShowVideo([&](bool value) { answers.push_back(value); });
    dummy.ShowInterstitial([&](bool value) { answers.push_back(value); });
    dummy.ShowVideo(nullptr);
    // Three shows give two answers because the last had no callback. They are true although
    // nothing is ever ready, so readiness, not the answer, tells a caller that there is no ad.
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
}

}  // namespace
}  // namespace adstest
