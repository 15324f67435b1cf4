#pragma once
// The product-analytics adapter (bit Appmetrica): starts the SDK from its settings' template
// (kept across scene changes) and reports every event to it, flushing its buffer on request.
// Without AppmetricaAnalyticsSettings or a template carrying the SDK it logs one error line and
// stays inert: sends and flushes are dropped.
#include "ads/analytics/IAnalyticsImplementation.h"
#include "ads/analytics/sdk/IProductAnalyticsSdk.h"

class AppmetricaAnalyticsImplementation : public IAnalyticsImplementation {
public:
    AnalyticsType Type() const override { return AnalyticsType::Appmetrica; }
    void Initialize() override;
    void SendEvent(const std::string& eventName) override;
    void SendEvent(const std::string& eventName, const AnalyticsParameters& dictionary) override;
    void ForceSendAll() override;
    void SendAdRevenue(const AnalyticsAdRevenueInfo&) override {}

    // Null while inert.
    IProductAnalyticsSdk* Sdk() const { return _sdk.Get(); }

private:
    engine::Ref<IProductAnalyticsSdk> _sdk;
};
