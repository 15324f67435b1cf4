#pragma once
// The editor adapter (bit Editor): each event, with its parameters in order, and each
// ad-revenue record becomes one info line of the log.
#include "ads/analytics/IAnalyticsImplementation.h"

class EditorAnalyticsImplementation : public IAnalyticsImplementation {
public:
    AnalyticsType Type() const override { return AnalyticsType::Editor; }
    void Initialize() override {}
    void SendEvent(const std::string& eventName) override;
    void SendEvent(const std::string& eventName, const AnalyticsParameters& dictionary) override;
    void ForceSendAll() override {}
    void SendAdRevenue(const AnalyticsAdRevenueInfo& info) override;
};
