/*
 * Both ReportEvent overloads meet in Write, which builds the line in a reused buffer and appends
 * it; a null parameters pointer marks an event reported without any.
 */
#include "ads/analytics/sdk/ProductAnalyticsFileSdk.h"

#include "ads/analytics/sdk/EventLine.h"
#include "engine/core/FieldCodec.h"

ENGINE_REGISTER(ProductAnalyticsFileSdk);

void ProductAnalyticsFileSdk::DeclareFields(engine::FieldList<ProductAnalyticsFileSdk>& fields) {
    fields.Add("_serviceName", &ProductAnalyticsFileSdk::_serviceName);
}

void ProductAnalyticsFileSdk::SetApiKey(const std::string& apiKey) {
    // Only whether a key was given is kept, so a later empty key turns the flag off again.
    _hasApiKey = !apiKey.empty();
    _calls.Add("SetApiKey");
}

void ProductAnalyticsFileSdk::Activate() {
    _isActivated = true;
    _calls.Add("Activate");
}

void ProductAnalyticsFileSdk::ReportEvent(const std::string& eventName) { Write(eventName, nullptr); }

void ProductAnalyticsFileSdk::ReportEvent(const std::string& eventName, const AnalyticsParameters& parameters) {
    Write(eventName, &parameters);
}

void ProductAnalyticsFileSdk::SendEventsBuffer() { _calls.Add("SendEventsBuffer"); }

void ProductAnalyticsFileSdk::Write(const std::string& eventName, const AnalyticsParameters* parameters) {
    // Made at the first event, from _serviceName as it stands then; a later change of the name
    // does not move the output.
    if (!_file) _file = std::make_unique<JsonLinesFile>(_serviceName + ".jsonl");
    _line.clear();
    AppendEventLine(_line, eventName, parameters);
    _file->Append(_line);
}
