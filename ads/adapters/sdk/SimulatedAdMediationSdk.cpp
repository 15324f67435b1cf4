/*
 * Plays an ad network on timers, with timing and outcomes taken from the settings given at
 * construction. Loads go through StartLoad, which waits by way of After and then calls
 * FullScreenLoaded or BannerLoaded, where NextLoadFills decides the result. Show uses up a loaded
 * unit, puts it in _shownAd and raises the events; CloseShownAd ends it, on a timer when
 * ShowSeconds is positive. Rewarded ads and interstitials share _shownAd, so one full-screen ad
 * runs at a time, while each kind keeps its own units and load counter.
 */
#include "ads/adapters/sdk/SimulatedAdMediationSdk.h"

#include <algorithm>

#include "framework/time/DelayManager.h"

namespace {

const char* ConsentName(AdUserConsent consent) {
    switch (consent) {
        case AdUserConsent::Granted: return "Granted";
        case AdUserConsent::NotApplicable: return "NotApplicable";
        case AdUserConsent::Denied: break;
    }
    return "Denied";
}

// A banner that failed keeps retrying by itself; never faster than once a second, so an empty
// network costs nothing noticeable.
constexpr float MinBannerRetrySeconds = 1;

}  // namespace

std::shared_ptr<IAdMediationSdk> IAdMediationSdk::MakeStandIn() {
#ifdef NDEBUG
    return nullptr;
#else
    // Needs shared ownership: the timers lock a handle from weak_from_this, and with an empty one
    // neither initialization nor loads would ever finish.
    return std::make_shared<SimulatedAdMediationSdk>(*SimulatedAdNetworkSettings::Instance());
#endif
}

SimulatedAdMediationSdk::SimulatedAdMediationSdk(const SimulatedAdNetworkSettings& settings)
    : _initializeSeconds(settings.InitializeSeconds),
      _countryCode(settings.CountryCode),
      _networkName(settings.NetworkName),
      _bannerHeight(settings.BannerHeight) {
    _rewarded.fill = settings.Rewarded;
    _interstitial.fill = settings.Interstitial;
    _banner.fill = settings.Banner;
}

void SimulatedAdMediationSdk::SetUserConsent(AdUserConsent consent) {
    _consent = consent;
    Record(std::string("SetUserConsent ") + ConsentName(consent));
}

void SimulatedAdMediationSdk::SetSdkKey(const std::string&) { Record("SetSdkKey"); }

void SimulatedAdMediationSdk::InitializeSdk() {
    Record("InitializeSdk");
    // A repeated call is recorded but starts no second timer, so OnSdkInitialized is not raised
    // twice.
    if (_isInitializing || _isInitialized) return;
    _isInitializing = true;
    const std::weak_ptr<SimulatedAdMediationSdk> weak = weak_from_this();
    DelayManager::Instance()->ExecuteInTimeUnscaled(_initializeSeconds, [weak] {
        const auto self = weak.lock();
        if (!self) return;
        self->_isInitializing = false;
        self->_isInitialized = true;
        self->OnSdkInitialized.Raise();
    });
}

// Looks up with find, so asking about an unknown unit gives false and adds no entry.
bool SimulatedAdMediationSdk::IsReady(const KindState& kind, const std::string& adUnitId) {
    const auto unit = kind.units.find(adUnitId);
    return unit != kind.units.end() && unit->second.isLoaded;
}

// With FailedLoadsFirst = 2, loads 0 and 1 fail and load 2 is the first to fill. The count belongs
// to the kind, so its units share it, and banner retries advance it too.
bool SimulatedAdMediationSdk::NextLoadFills(KindState& kind) {
    const int load = kind.loadsDone++;
    return kind.fill.HasFill && load >= kind.fill.FailedLoadsFirst;
}

void SimulatedAdMediationSdk::StartLoad(KindState& kind, const std::string& adUnitId, LoadDone done) {
    UnitState& unit = kind.units[adUnitId];
    // A unit that is loading or already loaded ignores the request: no timer is added and no event
    // follows.
    if (unit.isLoading || unit.isLoaded) return;
    unit.isLoading = true;
    // Capturing kind by reference is sound because it is a member of this object, and After runs
    // the action only while the object is alive.
    After(kind.fill.LoadSeconds, [&kind, done, adUnitId](SimulatedAdMediationSdk& self) { (self.*done)(kind, adUnitId); });
}

void SimulatedAdMediationSdk::After(float seconds, std::function<void(SimulatedAdMediationSdk&)> action) {
    const std::weak_ptr<SimulatedAdMediationSdk> weak = weak_from_this();
    DelayManager::Instance()->ExecuteInTimeUnscaled(seconds, [weak, action = std::move(action)] {
        if (const auto self = weak.lock()) action(*self);
    });
}

void SimulatedAdMediationSdk::LoadRewardedAd(const std::string& adUnitId) {
    Record("LoadRewardedAd " + adUnitId);
    StartLoad(_rewarded, adUnitId, &SimulatedAdMediationSdk::FullScreenLoaded);
}

void SimulatedAdMediationSdk::LoadInterstitial(const std::string& adUnitId) {
    Record("LoadInterstitial " + adUnitId);
    StartLoad(_interstitial, adUnitId, &SimulatedAdMediationSdk::FullScreenLoaded);
}

void SimulatedAdMediationSdk::FullScreenLoaded(KindState& kind, const std::string& adUnitId) {
    // The kind is recognized by address, so callers must pass the member itself, not a copy.
    const bool rewarded = &kind == &_rewarded;
    UnitState& unit = kind.units[adUnitId];
    unit.isLoading = false;
    unit.isLoaded = NextLoadFills(kind);
    if (unit.isLoaded) {
        (rewarded ? OnRewardedAdLoaded : OnInterstitialLoaded).Raise(adUnitId);
    } else {
        (rewarded ? OnRewardedAdLoadFailed : OnInterstitialLoadFailed).Raise(adUnitId);
    }
}

void SimulatedAdMediationSdk::ShowRewardedAd(const std::string& adUnitId) {
    Record("ShowRewardedAd " + adUnitId);
    Show(AdKind::Rewarded, adUnitId);
}

void SimulatedAdMediationSdk::ShowInterstitial(const std::string& adUnitId) {
    Record("ShowInterstitial " + adUnitId);
    Show(AdKind::Interstitial, adUnitId);
}

AdRevenuePaid SimulatedAdMediationSdk::Revenue(const KindState& kind, const std::string& adUnitId) const {
    return AdRevenuePaid{.AdUnitIdentifier = adUnitId, .NetworkName = _networkName, .Placement = "", .Revenue = kind.fill.Revenue};
}

void SimulatedAdMediationSdk::Show(AdKind adKind, const std::string& adUnitId) {
    const bool rewarded = adKind == AdKind::Rewarded;
    KindState& kind = rewarded ? _rewarded : _interstitial;
    auto& displayFailed = rewarded ? OnRewardedAdDisplayFailed : OnInterstitialDisplayFailed;
    UnitState& unit = kind.units[adUnitId];
    // Fails when the unit has no loaded ad or when another full-screen ad of either kind is still
    // open. In the second case the loaded ad is kept for a later show.
    if (!unit.isLoaded || _shownAd) {
        displayFailed.Raise(adUnitId);
        return;
    }
    // The ad is used up even if DisplayFails is set, so the unit must be loaded again before the
    // next attempt.
    unit.isLoaded = false;
    if (kind.fill.DisplayFails) {
        displayFailed.Raise(adUnitId);
        return;
    }
    // Set before the events, so a handler that closes the ad right away finds it in CloseShownAd.
    _shownAd = ShownAd{adKind, adUnitId};
    (rewarded ? OnRewardedAdDisplayed : OnInterstitialDisplayed).Raise(adUnitId);
    (rewarded ? OnRewardedRevenuePaid : OnInterstitialRevenuePaid).Raise(Revenue(kind, adUnitId));
    if (kind.fill.IsClicked) (rewarded ? OnRewardedAdClicked : OnInterstitialClicked).Raise(adUnitId);
    OnShownAdChanged.Raise();
    // A handler above may already have closed the ad, and then no timer is wanted. With
    // ShowSeconds at 0 or below the ad stays open until CloseShownAd is called.
    if (kind.fill.ShowSeconds <= 0 || !_shownAd) return;
    const std::weak_ptr<SimulatedAdMediationSdk> weak = weak_from_this();
    _autoClose = DelayManager::Instance()->ExecuteInTimeUnscaled(kind.fill.ShowSeconds, [weak, adUnitId] {
        if (const auto self = weak.lock()) self->AutoClose(adUnitId);
    });
}

void SimulatedAdMediationSdk::AutoClose(const std::string& adUnitId) {
    // This timer has already fired, so its handle is dropped before CloseShownAd passes it to
    // StopExecuter.
    _autoClose = {};
    if (_shownAd && _shownAd->AdUnitId == adUnitId) CloseShownAd(true);
}

void SimulatedAdMediationSdk::CloseShownAd(bool watchedToEnd) {
    if (!_shownAd) return;
    if (DelayManager* delays = DelayManager::Instance()) delays->StopExecuter(_autoClose);
    _autoClose = {};
    // Copied and cleared before the events, so a handler can show the next ad without Show seeing
    // this one as still open.
    const ShownAd closed = *_shownAd;
    _shownAd.reset();
    Record(std::string("Close ") + (watchedToEnd ? "watched " : "early ") + closed.AdUnitId);
    if (closed.Kind == AdKind::Rewarded) {
        // The reward must come before hidden: the adapter settles a request on the first of the
        // two, and hidden would settle it with false.
        if (watchedToEnd) OnRewardedAdReceivedReward.Raise(closed.AdUnitId);
        OnRewardedAdHidden.Raise(closed.AdUnitId);
    } else {
        OnInterstitialHidden.Raise(closed.AdUnitId);
    }
    OnShownAdChanged.Raise();
}

void SimulatedAdMediationSdk::CreateBanner(const std::string& adUnitId, AdBannerPosition position) {
    Record("CreateBanner " + adUnitId + " at " + std::to_string(static_cast<int>(position)));
    StartLoad(_banner, adUnitId, &SimulatedAdMediationSdk::BannerLoaded);
}

void SimulatedAdMediationSdk::BannerLoaded(KindState& kind, const std::string& adUnitId) {
    UnitState& unit = kind.units[adUnitId];
    unit.isLoading = false;
    if (NextLoadFills(kind)) {
        unit.isLoaded = true;
        OnBannerLoaded.Raise(adUnitId);
        return;
    }
    OnBannerLoadFailed.Raise(adUnitId);
    unit.isLoading = true;
    // Waits at least one second: LoadSeconds of 0.25 becomes 1, while 3 stays 3. The retry calls
    // BannerLoaded directly, since StartLoad would return at once for a unit marked as loading.
    After(std::max(kind.fill.LoadSeconds, MinBannerRetrySeconds),
          [&kind, adUnitId](SimulatedAdMediationSdk& self) { self.BannerLoaded(kind, adUnitId); });
}

void SimulatedAdMediationSdk::SetBannerBackgroundColor(const std::string& adUnitId, const engine::Color&) {
    Record("SetBannerBackgroundColor " + adUnitId);
}

void SimulatedAdMediationSdk::ShowBanner(const std::string& adUnitId) {
    Record("ShowBanner " + adUnitId);
    const auto unit = _banner.units.find(adUnitId);
    // Revenue is paid once per appearance: showing a visible banner again pays nothing, but
    // HideBanner clears isShown, so the next show pays anew.
    if (unit == _banner.units.end() || !unit->second.isLoaded || unit->second.isShown) return;
    unit->second.isShown = true;
    OnBannerRevenuePaid.Raise(Revenue(_banner, adUnitId));
}

void SimulatedAdMediationSdk::HideBanner(const std::string& adUnitId) {
    Record("HideBanner " + adUnitId);
    const auto unit = _banner.units.find(adUnitId);
    if (unit != _banner.units.end()) unit->second.isShown = false;
}

// True only after a show that found the banner loaded; a show made before the load is not
// remembered.
bool SimulatedAdMediationSdk::IsBannerShown(const std::string& adUnitId) const {
    const auto unit = _banner.units.find(adUnitId);
    return unit != _banner.units.end() && unit->second.isShown;
}
