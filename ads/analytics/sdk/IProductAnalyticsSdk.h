#pragma once
// The product-analytics SDK: a component on the template the product-analytics adapter's
// settings name. A device build puts the real SDK's component on that template.
#include <string>

#include "ads/analytics/AnalyticsParameters.h"

class IProductAnalyticsSdk {
public:
    virtual ~IProductAnalyticsSdk() = default;

    // Never logged or recorded.
    virtual void SetApiKey(const std::string& apiKey) = 0;
    virtual void Activate() = 0;
    virtual void ReportEvent(const std::string& eventName) = 0;
    virtual void ReportEvent(const std::string& eventName, const AnalyticsParameters& parameters) = 0;
    virtual void SendEventsBuffer() = 0;
};
