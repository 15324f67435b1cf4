/*
 * Drives the mediation SDK for the ad service: unit ids come from the settings, and SDK events are
 * turned into one-time callbacks and flags. Initialize comes first; it subscribes to the SDK and
 * starts it, either at once or later from ConsentChanged, and SdkInitialized then reports back.
 * BannerInitialize has to run before ShowBanner or HideBanner can reach the SDK. Both full-screen
 * shows meet in Show, which parks the callback in a member until an event handler passes it to
 * CallBack. Paid impressions go through RevenuePaid to the analytics queue. Once _fallback exists,
 * it answers the queries and takes the shows in place of the SDK.
 */
#include "ads/adapters/ApplovinAdvertisement.h"

#include <cmath>

#include "ads/advertisement/AdAnalyticsQueue.h"
#include "ads/consent/ConsentDecision.h"
#include "engine/log/Log.h"

// The SDK must not be null, since the methods call it unchecked;
// ApplovinSettings::NewImplementation returns early when it has none.
ApplovinAdvertisement::ApplovinAdvertisement(std::shared_ptr<IAdMediationSdk> sdk) : _sdk(std::move(sdk)) {}

// The handlers capture a raw this, and other owners may keep the shared SDK alive, so a handler
// left behind would run on a destroyed adapter.
ApplovinAdvertisement::~ApplovinAdvertisement() {
    for (const auto& unsubscribe : _unsubscribe) unsubscribe();
}

// Pairs each subscription with a closure that undoes it, so a handler added here needs no clean-up
// code of its own.
template <class... Args, class Handler>
void ApplovinAdvertisement::Listen(engine::Event<Args...>& event, Handler handler) {
    const engine::EventToken token = event.Add(std::move(handler));
    // The events belong to _sdk, which this adapter keeps alive until after its destructor.
    _unsubscribe.push_back([&event, token] { event.Remove(token); });
}

bool ApplovinAdvertisement::IsVideoReady() {
    if (_fallback) return _fallback->IsVideoReady();
    // Readiness is asked of the SDK on each call, not remembered from load events; null settings
    // count as not ready.
    const ApplovinSettings* settings = Settings();
    return settings != nullptr && _sdk->IsRewardedAdReady(settings->RewardedAdUnitId);
}

bool ApplovinAdvertisement::IsInterstitialReady() {
    if (_fallback) return _fallback->IsInterstitialReady();
    const ApplovinSettings* settings = Settings();
    return settings != nullptr && _sdk->IsInterstitialReady(settings->InterstitialAdUnitId);
}

// Without a fallback this follows the latest banner event: a load sets the flag and a failed load
// clears it, so it can drop back to false.
bool ApplovinAdvertisement::IsBannerReady() { return _fallback ? _fallback->IsBannerReady() : _isBannerReady; }
bool ApplovinAdvertisement::IsRewardedVideoClicked() { return _fallback ? _fallback->IsRewardedVideoClicked() : _isRewardedVideoClicked; }
bool ApplovinAdvertisement::IsInterstitialClicked() { return _fallback ? _fallback->IsInterstitialClicked() : _isInterstitialClicked; }
bool ApplovinAdvertisement::IsBannerClicked() { return _fallback ? _fallback->IsBannerClicked() : false; }
float ApplovinAdvertisement::BannerHeight() { return _fallback ? _fallback->BannerHeight() : _sdk->AdaptiveBannerHeight(); }
::GdprStatus ApplovinAdvertisement::GdprStatus() { return _fallback ? _fallback->GdprStatus() : _gdprStatus; }

void ApplovinAdvertisement::Initialize(AdvertisementSettingsBase* settings, std::function<void()> callback) {
    if (_fallback) return _fallback->Initialize(settings, std::move(callback));
    if (_isInitialized) {
        engine::LogError("ApplovinAdvertisement: Initialize was called twice; the second call is ignored");
        return;
    }
    // dynamic_cast gives null for a null pointer too, so missing settings take the same route as
    // settings of another type and are logged as "(none)".
    auto* applovin = dynamic_cast<ApplovinSettings*>(settings);
    if (applovin == nullptr) {
        engine::LogError("ApplovinAdvertisement: the settings '" + (settings ? settings->GetName() : std::string("(none)")) +
                         "' are not ApplovinSettings; the dummy adapter serves, which never has an ad");
        _fallback = std::make_unique<DummyAdvertisement>();
        return _fallback->Initialize(settings, std::move(callback));
    }
    _isInitialized = true;
    _isBannerReady = false;
    _applovinSettings = applovin;
    _initializeCallback = std::move(callback);

    // Subscribed before StartSdk, because the SDK may raise OnSdkInitialized from inside
    // InitializeSdk and the event would be missed. The settings and the callback are stored above
    // for the same reason: StartSdk reads the key, SdkInitialized the callback.
    Listen(_sdk->OnSdkInitialized, [this] { SdkInitialized(); });
    // At teardown the decision may go before this adapter, so the destructor must not touch it:
    // the handler holds a weak handle instead of being removed.
    const std::weak_ptr<ApplovinAdvertisement> weak = weak_from_this();
    Gdpr::ConsentDecision::Instance().OnChanged.Add([weak] {
        if (const auto self = weak.lock()) self->ConsentChanged();
    });
    // While an acceptance is awaited, _initializeCallback simply stays stored; ConsentChanged
    // starts the SDK later and the callback runs after that.
    if (!Gdpr::ConsentDecision::Instance().IsAwaitingAcceptance()) StartSdk();

    Listen(_sdk->OnInterstitialLoaded, [](const std::string&) {});
    Listen(_sdk->OnInterstitialLoadFailed, [](const std::string&) {});
    // Displayed settles the request with true, so the hidden event after it finds nothing pending.
    // The false from hidden gets through only if no earlier event settled the request.
    Listen(_sdk->OnInterstitialDisplayFailed, [this](const std::string&) { CallBack(_interstitialCallback, false); });
    Listen(_sdk->OnInterstitialDisplayed, [this](const std::string&) { CallBack(_interstitialCallback, true); });
    Listen(_sdk->OnInterstitialClicked, [this](const std::string&) { _isInterstitialClicked = true; });
    Listen(_sdk->OnInterstitialHidden, [this](const std::string&) { CallBack(_interstitialCallback, false); });
    Listen(_sdk->OnRewardedAdLoaded, [](const std::string&) {});
    Listen(_sdk->OnRewardedAdLoadFailed, [](const std::string&) {});
    Listen(_sdk->OnRewardedAdDisplayFailed, [this](const std::string&) { CallBack(_rewardedVideoCallback, false); });
    Listen(_sdk->OnRewardedAdDisplayed, [](const std::string&) {});
    Listen(_sdk->OnRewardedAdClicked, [this](const std::string&) { _isRewardedVideoClicked = true; });
    Listen(_sdk->OnRewardedAdHidden, [this](const std::string&) { CallBack(_rewardedVideoCallback, false); });
    Listen(_sdk->OnRewardedAdReceivedReward, [this](const std::string&) { CallBack(_rewardedVideoCallback, true); });
    // The four revenue events carry the same payload type, so one handler serves them all.
    for (auto* revenue : {&_sdk->OnInterstitialRevenuePaid, &_sdk->OnRewardedRevenuePaid, &_sdk->OnBannerRevenuePaid, &_sdk->OnMRecRevenuePaid})
        Listen(*revenue, [this](const AdRevenuePaid& paid) { RevenuePaid(paid); });
}

void ApplovinAdvertisement::StartSdk() {
    // Raised first, so a decision change that arrives during these calls takes the update branch
    // of ConsentChanged instead of starting the SDK a second time.
    _hasStartedSdk = true;
    _givenConsent = Gdpr::ConsentDecision::Instance().UserConsent();
    _sdk->SetUserConsent(_givenConsent);
    _sdk->SetSdkKey(Settings() ? Settings()->ApplovingSdkKey : std::string());
    _sdk->InitializeSdk();
}

// Before the start a change can only trigger StartSdk, which hands over the consent itself.
// Afterwards only a differing value is passed on: Denied to Granted calls SetUserConsent, a second
// Granted stops at the comparison with _givenConsent.
void ApplovinAdvertisement::ConsentChanged() {
    if (!_hasStartedSdk) {
        if (!Gdpr::ConsentDecision::Instance().IsAwaitingAcceptance()) StartSdk();
        return;
    }
    const AdUserConsent consent = Gdpr::ConsentDecision::Instance().UserConsent();
    if (consent == _givenConsent) return;
    _givenConsent = consent;
    _sdk->SetUserConsent(consent);
}

void ApplovinAdvertisement::SdkInitialized() {
    // Taken out of the member before it runs, so a repeated event cannot run it again. The
    // explicit nullptr is needed because a moved-from std::function is left in an unspecified
    // state.
    if (std::function<void()> callback = std::move(_initializeCallback)) {
        _initializeCallback = nullptr;
        callback();
    }
    const ApplovinSettings* settings = Settings();
    if (settings == nullptr || !settings->UseDebug) return;
#ifdef NDEBUG
    // The debugger shows the SDK's internals to whoever holds the device.
    engine::LogWarning("ApplovinSettings '" + settings->GetName() + "': UseDebug is ignored in release builds");
#else
    _sdk->ShowMediationDebugger();
#endif
}

void ApplovinAdvertisement::BannerInitialize() {
    if (_fallback) return _fallback->BannerInitialize();
    const ApplovinSettings* settings = Settings();
    if (settings == nullptr || _isBannerCreated) return;
    const std::string& bannerId = settings->BannerAdUnitId;
    _hasBannerUnit = !bannerId.empty();
    // The id must be longer than AdUnitMinLength: 10 characters are refused, 11 pass, and the
    // default "0" creates no banner. _isBannerCreated stays false here, so a later call can still
    // create one.
    if (bannerId.empty() || bannerId.size() <= AdUnitMinLength) return;
    _isBannerCreated = true;
    // The handlers go in before CreateBanner, which begins loading, so that the first load result
    // is not missed.
    Listen(_sdk->OnBannerLoaded, [this](const std::string&) {
        _isBannerReady = true;
        InvokeLoadBannerEvent();
    });
    Listen(_sdk->OnBannerLoadFailed, [this](const std::string&) { _isBannerReady = false; });
    Listen(_sdk->OnBannerClicked, [](const std::string&) {});
    Listen(_sdk->OnBannerExpanded, [](const std::string&) {});
    Listen(_sdk->OnBannerCollapsed, [](const std::string&) {});
    _sdk->CreateBanner(bannerId, settings->BannerPosition);
    _sdk->SetBannerBackgroundColor(bannerId, settings->BannerBackgroundColor);
}

// Empties the member before calling, so the callback may itself ask for the next ad: Show then
// finds nothing pending.
void ApplovinAdvertisement::CallBack(ShowCallback& pending, bool value) {
    if (!pending) return;
    ShowCallback callback = std::move(pending);
    pending = nullptr;
    callback(value);
}

void ApplovinAdvertisement::Show(ShowCallback& pending, ShowCallback callback, bool& clicked, bool rewarded) {
    const ApplovinSettings* settings = Settings();
    // Checked before anything is changed: a refused request leaves the pending callback and the
    // clicked flag of the running ad as they are.
    if (pending || settings == nullptr) {
        if (pending) engine::LogWarning("ApplovinAdvertisement: an ad was asked for while another one shows; the new request gets false");
        if (callback) callback(false);
        return;
    }
    // Flag and callback are set before the SDK call because events may be raised before it
    // returns. The simulated SDK reports a display failure that way, and CallBack must already
    // find the callback.
    clicked = false;
    pending = std::move(callback);
    if (rewarded) {
        _sdk->ShowRewardedAd(settings->RewardedAdUnitId);
    } else {
        _sdk->ShowInterstitial(settings->InterstitialAdUnitId);
    }
}

void ApplovinAdvertisement::ShowVideo(ShowCallback callback) {
    if (_fallback) return _fallback->ShowVideo(std::move(callback));
    Show(_rewardedVideoCallback, std::move(callback), _isRewardedVideoClicked, true);
}

void ApplovinAdvertisement::ShowInterstitial(ShowCallback callback) {
    if (_fallback) return _fallback->ShowInterstitial(std::move(callback));
    Show(_interstitialCallback, std::move(callback), _isInterstitialClicked, false);
}

void ApplovinAdvertisement::ShowBanner() {
    if (_fallback) return _fallback->ShowBanner();
    // BannerInitialize sets _hasBannerUnit, so a show requested before it does not reach the SDK.
    if (_hasBannerUnit && Settings() != nullptr) _sdk->ShowBanner(Settings()->BannerAdUnitId);
}

void ApplovinAdvertisement::HideBanner() {
    if (_fallback) return _fallback->HideBanner();
    if (_hasBannerUnit && Settings() != nullptr) _sdk->HideBanner(Settings()->BannerAdUnitId);
}

void ApplovinAdvertisement::LoadVideo() {
    if (_fallback) return _fallback->LoadVideo();
    // The load-failed handlers are empty, so another attempt after a failure takes another call.
    if (const ApplovinSettings* settings = Settings()) _sdk->LoadRewardedAd(settings->RewardedAdUnitId);
}

void ApplovinAdvertisement::LoadInterstitial() {
    if (_fallback) return _fallback->LoadInterstitial();
    if (const ApplovinSettings* settings = Settings()) _sdk->LoadInterstitial(settings->InterstitialAdUnitId);
}

// A created banner is loaded by the SDK itself.
void ApplovinAdvertisement::LoadBanner() {}

void ApplovinAdvertisement::OnApplicationPause(bool) {}

// NaN fails the >= 0 test, positive infinity is caught by isfinite, and an amount of exactly 0 is
// still sent.
void ApplovinAdvertisement::RevenuePaid(const AdRevenuePaid& revenue) {
    // A negative amount is dropped; so is a non-finite one, which no analytics back end can sum.
    if (!(revenue.Revenue >= 0) || !std::isfinite(revenue.Revenue)) return;
    // The country is read for each payment, not cached, since it is empty until the SDK knows it.
    AdAnalyticsQueue::Instance().SendAdRevenue(AnalyticsAdRevenueInfo{.AdUnitIdentifier = revenue.AdUnitIdentifier,
                                                                      .Currency = RevenueCurrency,
                                                                      .NetworkName = revenue.NetworkName,
                                                                      .Value = revenue.Revenue,
                                                                      .Location = _sdk->CountryCode(),
                                                                      .Placement = revenue.Placement});
}
