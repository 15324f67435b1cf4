/*
 * Turns each show call into a replay of prepared notices through the SDK's events. A show logs
 * itself, copies its script into _pending and notes the unit and ad kind; Deliver or DeliverNext
 * then passes the notices to Raise, which uses that kind to pick the rewarded or the interstitial
 * event. One pending slot serves both kinds, so a new show replaces whatever the last one still
 * held.
 */
#include "tests/ads/support/FakeAdMediationSdk.h"

namespace adstest {

void FakeAdMediationSdk::SetUserConsent(AdUserConsent consent) {
    // Indexed by the enum's number, so the order of these texts has to follow AdUserConsent.
    static const char* const names[] = {"Denied", "Granted", "NotApplicable"};
    calls.push_back(std::string("SetUserConsent ") + names[static_cast<int>(consent)]);
}

void FakeAdMediationSdk::InitializeSdk() {
    calls.push_back("InitializeSdk");
    if (initializeAtOnce) OnSdkInitialized.Raise();
}

void FakeAdMediationSdk::ShowRewardedAd(const std::string& adUnitId) {
    calls.push_back("ShowRewardedAd " + adUnitId);
    // Readiness drops before any notice goes out, so a listener that asks during Displayed already
    // finds no ad; loading only logs, and the test has to set the flag again.
    if (showUsesAdUp) rewardedReady = false;
    _pending = rewardedScript;
    _pendingRewarded = true;
    _pendingUnit = adUnitId;
    if (answerAtOnce) Deliver();
}

void FakeAdMediationSdk::ShowInterstitial(const std::string& adUnitId) {
    calls.push_back("ShowInterstitial " + adUnitId);
    if (showUsesAdUp) interstitialReady = false;
    _pending = interstitialScript;
    _pendingRewarded = false;
    _pendingUnit = adUnitId;
    if (answerAtOnce) Deliver();
}

void FakeAdMediationSdk::CreateBanner(const std::string& adUnitId, AdBannerPosition position) {
    bannerUnit = adUnitId;
    calls.push_back("CreateBanner " + adUnitId + " at " + std::to_string(static_cast<int>(position)));
}

void FakeAdMediationSdk::BannerLoads(bool filled) { (filled ? OnBannerLoaded : OnBannerLoadFailed).Raise(bannerUnit); }

void FakeAdMediationSdk::Deliver() {
    std::vector<Notice> script;
    // Emptied before raising, so a listener that starts another show fills _pending without
    // disturbing this loop.
    script.swap(_pending);
    for (Notice notice : script) Raise(notice);
}

void FakeAdMediationSdk::DeliverNext() {
    if (_pending.empty()) return;
    const Notice next = _pending.front();
    // Removed before it is raised, so a listener that delivers again gets the following notice,
    // not this one twice.
    _pending.erase(_pending.begin());
    Raise(next);
}

void FakeAdMediationSdk::Raise(Notice notice) {
    const std::string& unit = _pendingUnit;
    const bool rewarded = _pendingRewarded;
    switch (notice) {
        case Notice::Displayed: (rewarded ? OnRewardedAdDisplayed : OnInterstitialDisplayed).Raise(unit); break;
        case Notice::DisplayFailed: (rewarded ? OnRewardedAdDisplayFailed : OnInterstitialDisplayFailed).Raise(unit); break;
        case Notice::Clicked: (rewarded ? OnRewardedAdClicked : OnInterstitialClicked).Raise(unit); break;
        case Notice::Reward: OnRewardedAdReceivedReward.Raise(unit); break;
        case Notice::Hidden: (rewarded ? OnRewardedAdHidden : OnInterstitialHidden).Raise(unit); break;
        case Notice::Revenue:
            (rewarded ? OnRewardedRevenuePaid : OnInterstitialRevenuePaid)
                .Raise(AdRevenuePaid{.AdUnitIdentifier = unit, .NetworkName = "FakeNetwork", .Placement = "", .Revenue = revenue});
            break;
    }
}

std::vector<std::string> FakeAdMediationSdk::TakeCalls() {
    std::vector<std::string> taken;
    taken.swap(calls);
    return taken;
}

}  // namespace adstest
