#pragma once
// One analytics adapter, made by its settings asset and driven by AnalyticsManager. Sends come
// from the main thread; an adapter that could not start drops them without an error (it
// logged its reason once when it started).
#include <string>

#include "ads/analytics/AnalyticsAdRevenueInfo.h"
#include "ads/analytics/AnalyticsParameters.h"
#include "ads/analytics/AnalyticsType.h"
#include "engine/core/Object.h"

class AnalyticsSettingsBase;

class IAnalyticsImplementation {
public:
    virtual ~IAnalyticsImplementation() = default;

    virtual AnalyticsType Type() const = 0;
    // The settings asset that made the adapter.
    virtual AnalyticsSettingsBase* Settings() const;
    virtual void SetSettings(AnalyticsSettingsBase* settings);
    virtual void Initialize() = 0;
    virtual void SendEvent(const std::string& eventName) = 0;
    virtual void SendEvent(const std::string& eventName, const AnalyticsParameters& dictionary) = 0;
    // Sends whatever the adapter's SDK has buffered.
    virtual void ForceSendAll() = 0;
    virtual void SendAdRevenue(const AnalyticsAdRevenueInfo& info) = 0;

private:
    engine::Ref<AnalyticsSettingsBase> _settings;
};
