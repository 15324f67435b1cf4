#pragma once
// The cloud-analytics adapter (bit Firebase): logs events and ad revenue (as the SDK's
// "purchase" event) once FirebaseAnalytics is ready; sends made before then wait with their
// own copy of the parameters. 64-bit integers and doubles travel as numbers, every other value
// as its text (so 32-bit integers and booleans arrive as text).
#include <memory>
#include <vector>

#include "ads/analytics/IAnalyticsImplementation.h"
#include "ads/analytics/sdk/ICloudAnalyticsSdk.h"

class FirebaseAnalyticsImplementation : public IAnalyticsImplementation {
public:
    AnalyticsType Type() const override { return AnalyticsType::Firebase; }
    void Initialize() override;
    void SendEvent(const std::string& eventName) override;
    void SendEvent(const std::string& eventName, const AnalyticsParameters& dictionary) override;
    void ForceSendAll() override {}
    void SendAdRevenue(const AnalyticsAdRevenueInfo& info) override;

    static std::vector<CloudAnalyticsParameter> Parameters(const AnalyticsParameters& dictionary);

private:
    void LogWhenReady(std::string eventName, std::vector<CloudAnalyticsParameter> parameters, bool withParameters);

    std::shared_ptr<ICloudAnalyticsSdk> _sdk;
};
