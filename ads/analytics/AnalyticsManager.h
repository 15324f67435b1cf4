#pragma once
// Fans analytics out to the configured adapters. Each send names the adapters it means with a
// mask; every adapter whose type shares a bit with it gets the send, in configuration order.
// Adapters are built and initialised once, when the manager is created, from the settings
// registry's AnalyticsConfig; without one (the loading scene has no registry) there are no
// adapters and sends go nowhere. Flushes on every application pause. Callers never get an
// error back. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "ads/analytics/AnalyticsConfig.h"
#include "framework/singletons/Singleton.h"

class AnalyticsManager : public Singleton<AnalyticsManager> {
public:
    static constexpr const char* ClassName = "AnalyticsManager";

    void Initialize() override;

    void SendEvent(const std::string& eventName, const AnalyticsParameters& dictionary, AnalyticsType types);
    // An event without parameters: the adapters' one-argument SendEvent.
    void SendEvent(const std::string& eventName, AnalyticsType types);
    void SendAdRevenue(const AnalyticsAdRevenueInfo& info, AnalyticsType types);
    // Every adapter, whatever its type, sends what it has buffered.
    void ForceSendAllEvents();

    // In configuration order.
    const std::vector<std::shared_ptr<IAnalyticsImplementation>>& CurrentImplementations() const { return _currentImplementations; }

private:
    engine::Ref<AnalyticsConfig> _config;
    std::vector<std::shared_ptr<IAnalyticsImplementation>> _currentImplementations;
};
