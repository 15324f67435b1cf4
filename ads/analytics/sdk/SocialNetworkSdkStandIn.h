#pragma once
// The social-network stand-in: Init answers on the next frame, started unless it was made to
// fail (a test of the failure path); ActivateApp is recorded. Main thread only.
#include "ads/analytics/sdk/ISocialNetworkSdk.h"
#include "ads/sdk/CallJournal.h"

class SocialNetworkSdkStandIn final : public ISocialNetworkSdk, public std::enable_shared_from_this<SocialNetworkSdkStandIn> {
public:
    explicit SocialNetworkSdkStandIn(bool startsWhenInitialized = true) : _startsWhenInitialized(startsWhenInitialized) {}

    bool IsInitialized() const override { return _isInitialized; }
    void Init(std::function<void()> onInitComplete) override;
    void ActivateApp() override { _calls.Add("ActivateApp"); }

    const std::vector<std::string>& Calls() const { return _calls.Calls(); }

private:
    bool _startsWhenInitialized;
    bool _isInitialized = false;
    CallJournal _calls;
};
