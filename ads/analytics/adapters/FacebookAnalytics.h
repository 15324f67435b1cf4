#pragma once
// The social-network adapter (bit Facebook): starts the social-network SDK and activates the
// app with it; it sends nothing (events, flushes and ad revenue are dropped).
#include "ads/analytics/IAnalyticsImplementation.h"

class FacebookAnalytics : public IAnalyticsImplementation {
public:
    AnalyticsType Type() const override { return AnalyticsType::Facebook; }
    void Initialize() override;
    void SendEvent(const std::string&) override {}
    void SendEvent(const std::string&, const AnalyticsParameters&) override {}
    void ForceSendAll() override {}
    void SendAdRevenue(const AnalyticsAdRevenueInfo&) override {}
};
