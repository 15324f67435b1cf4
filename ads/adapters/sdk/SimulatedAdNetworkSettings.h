#pragma once
// The fill of the simulated ad network, as a settings asset at "Resources/"
// + "SimulatedAdNetworkSettings" (defaults with an error line when it is missing). All times
// are real seconds. Every run with the same settings and the same requests plays the same.
#include <string>

#include "framework/singletons/ScriptableSingleton.h"

// How one kind of ad unit (rewarded, interstitial, banner) fills.
struct SimulatedAdUnitFill {
    // Off: every load fails.
    bool HasFill = true;
    // From a load request to its loaded (or failed) notice.
    float LoadSeconds = 2;
    // The first this many loads of the kind fail, then loads fill.
    int FailedLoadsFirst = 0;
    // Every show fails to display (the ad is used up).
    bool DisplayFails = false;
    // A shown ad closes by itself after this long, watched to the end; 0 or less: it stays
    // until it is closed (SimulatedAdMediationSdk::CloseShownAd).
    float ShowSeconds = 5;
    // Every shown ad reports a click.
    bool IsClicked = false;
    // US dollars paid per displayed ad (per shown banner).
    double Revenue = 0.01;

    static void DeclareFields(engine::FieldList<SimulatedAdUnitFill>& fields);
};

class SimulatedAdNetworkSettings : public ScriptableSingleton<SimulatedAdNetworkSettings> {
    ENGINE_CLASS(SimulatedAdNetworkSettings, ScriptableSingleton<SimulatedAdNetworkSettings>)

public:
    // From InitializeSdk to the initialised notice.
    float InitializeSeconds = 0.5f;
    std::string CountryCode = "US";
    std::string NetworkName = "SimulatedNetwork";
    // The adaptive banner height, screen pixels.
    float BannerHeight = 150;
    SimulatedAdUnitFill Rewarded;
    SimulatedAdUnitFill Interstitial;
    SimulatedAdUnitFill Banner;

    static void DeclareFields(engine::FieldList<SimulatedAdNetworkSettings>& fields);
};
