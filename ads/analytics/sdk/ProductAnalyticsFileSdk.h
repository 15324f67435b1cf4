#pragma once
// The product-analytics stand-in: the component on the product-analytics template. Every event
// it is asked to report is appended, with its parameters in order, as one JSON line
// {"event": name, "parameters": {...}} to "<_serviceName>.jsonl" in the data folder, which is
// the record of the events; the other calls are kept in Calls() (the API key never is). Events
// go to the file at once, so SendEventsBuffer is only recorded.
#include <memory>
#include <string>
#include <vector>

#include "ads/analytics/sdk/IProductAnalyticsSdk.h"
#include "ads/analytics/sdk/JsonLinesFile.h"
#include "ads/sdk/CallJournal.h"
#include "engine/core/Component.h"

class ProductAnalyticsFileSdk : public engine::Behaviour, public IProductAnalyticsSdk {
    ENGINE_CLASS(ProductAnalyticsFileSdk, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<ProductAnalyticsFileSdk>& fields);

    void SetApiKey(const std::string& apiKey) override;
    void Activate() override;
    void ReportEvent(const std::string& eventName) override;
    void ReportEvent(const std::string& eventName, const AnalyticsParameters& parameters) override;
    void SendEventsBuffer() override;

    const std::vector<std::string>& Calls() const { return _calls.Calls(); }
    bool IsActivated() const { return _isActivated; }
    bool HasApiKey() const { return _hasApiKey; }
    // Null before the first event.
    const JsonLinesFile* File() const { return _file.get(); }

private:
    void Write(const std::string& eventName, const AnalyticsParameters* parameters);

    std::string _serviceName = "appmetrica";
    CallJournal _calls;
    std::unique_ptr<JsonLinesFile> _file;
    std::string _line;
    bool _isActivated = false;
    bool _hasApiKey = false;
};
