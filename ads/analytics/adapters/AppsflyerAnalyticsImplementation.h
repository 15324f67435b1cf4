#pragma once
// The attribution adapter (bit Appsflyer): starts the attribution SDK with the keys of
// AppsFlyerAnalyticsConfig and a receiver made from its settings' template (kept across scene
// changes). It sends nothing itself: events, flushes and ad revenue are dropped.
#include "ads/analytics/IAnalyticsImplementation.h"
#include "ads/analytics/adapters/AppsFlyerAnalytics.h"

class AppsflyerAnalyticsImplementation : public IAnalyticsImplementation {
public:
    AnalyticsType Type() const override { return AnalyticsType::Appsflyer; }
    void Initialize() override;
    void SendEvent(const std::string&) override {}
    void SendEvent(const std::string&, const AnalyticsParameters&) override {}
    void ForceSendAll() override {}
    void SendAdRevenue(const AnalyticsAdRevenueInfo&) override {}

    // Null until started.
    AppsFlyerAnalytics* Receiver() const { return _receiver.Get(); }

private:
    engine::Ref<AppsFlyerAnalytics> _receiver;
};
