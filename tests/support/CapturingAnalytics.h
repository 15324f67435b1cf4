#pragma once
// An analytics adapter for tests that keeps every send it gets, in order, in a list shared by
// all capturing adapters of the runtime, each send tagged with the adapter's type. Put one in
// the registry's AnalyticsConfig (CapturingAnalyticsConfig) and read what the code under test
// reported through AnalyticsManager. Linked into the test binaries above the framework only.
#include <optional>
#include <string>
#include <vector>

#include "ads/analytics/AnalyticsConfig.h"
#include "ads/analytics/AnalyticsSettingsBase.h"

namespace testsupport {

struct CapturedSend {
    AnalyticsType adapter = AnalyticsType::None;
    // "event", "revenue" or "flush"
    std::string kind;
    std::string name;
    std::optional<AnalyticsParameters> parameters;
    std::optional<AnalyticsAdRevenueInfo> revenue;

    // A parameter's text, "" when absent.
    std::string Text(const std::string& key) const;
};

std::vector<CapturedSend>& Captured();
// "name result" for every captured event (the "result" parameter when there is one).
std::vector<std::string> TakeEvents();

class CapturingAnalytics : public IAnalyticsImplementation {
public:
    explicit CapturingAnalytics(AnalyticsType type) : _type(type) {}
    AnalyticsType Type() const override { return _type; }
    void Initialize() override { ++initializeCount; }
    void SendEvent(const std::string& eventName) override;
    void SendEvent(const std::string& eventName, const AnalyticsParameters& dictionary) override;
    void ForceSendAll() override;
    void SendAdRevenue(const AnalyticsAdRevenueInfo& info) override;

    int initializeCount = 0;

private:
    AnalyticsType _type;
};

class CapturingAnalyticsSettings : public AnalyticsSettingsBase {
    ENGINE_CLASS_IN("TestSupport", CapturingAnalyticsSettings, AnalyticsSettingsBase)

public:
    AnalyticsType Type = AnalyticsType::Appmetrica;

protected:
    std::shared_ptr<IAnalyticsImplementation> NewImplementation() override { return std::make_shared<CapturingAnalytics>(Type); }
};

// An AnalyticsConfig named "AnalyticsConfig" with one capturing adapter per type, in this
// order, made in the current runtime.
AnalyticsConfig* CapturingAnalyticsConfig(const std::vector<AnalyticsType>& types);

}  // namespace testsupport
