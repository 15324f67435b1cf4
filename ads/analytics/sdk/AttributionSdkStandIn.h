#pragma once
// The attribution stand-in: records that it was started (never the keys) and hands what a test
// or a simulation plays in (conversion data, app-open attribution, deep links) to the receiver
// and the deep-link listeners, as the real SDK would. Main thread only.
#include "ads/analytics/sdk/IAttributionSdk.h"
#include "ads/sdk/CallJournal.h"

class AttributionSdkStandIn final : public IAttributionSdk {
public:
    void InitSdk(const std::string& devKey, const std::string& appId, engine::Ref<IAttributionConversionReceiver> receiver) override;
    void StartSdk() override;
    std::map<std::string, std::string> CallbackStringToDictionary(const std::string& text) override;

    // Nothing reaches a receiver that is gone or was never given.
    void SimulateConversionData(const std::string& conversionData);
    void SimulateAppOpenAttribution(const std::string& attributionData);
    void SimulateDeepLink(const AttributionDeepLinkResult& result) { OnDeepLinkReceived.Raise(result); }

    const std::vector<std::string>& Calls() const { return _calls.Calls(); }
    bool IsStarted() const { return _isStarted; }

private:
    engine::Ref<IAttributionConversionReceiver> _receiver;
    CallJournal _calls;
    bool _isStarted = false;
};
