/*
 * Plays the attribution SDK's part without a network: InitSdk stores the receiver, StartSdk sets a
 * flag, and the Simulate methods pass text to that receiver. The receiver passes it back through
 * CallbackStringToDictionary to get a map.
 */
#include "ads/analytics/sdk/AttributionSdkStandIn.h"

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"

std::shared_ptr<IAttributionSdk> IAttributionSdk::MakeStandIn() { return std::make_shared<AttributionSdkStandIn>(); }

void AttributionSdkStandIn::InitSdk(const std::string&, const std::string&, engine::Ref<IAttributionConversionReceiver> receiver) {
    _receiver = receiver;
    _calls.Add("InitSdk");
}

void AttributionSdkStandIn::StartSdk() {
    _isStarted = true;
    _calls.Add("StartSdk");
}

std::map<std::string, std::string> AttributionSdkStandIn::CallbackStringToDictionary(const std::string& text) {
    std::map<std::string, std::string> result;
    // The last argument turns exceptions off: malformed text gives a discarded value, which the
    // object check below rejects.
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_object()) {
        // Only the size is logged, so the content of the callback stays out of the log.
        engine::LogError("Attribution: a callback text is not a JSON object (" + std::to_string(text.size()) +
                         " bytes); it is read as no data");
        return result;
    }
    // Strings are copied without quotes and other values become compact JSON:
    // {"a":"x","n":5,"o":{"b":1}} gives x, 5 and {"b":1}. The replace handler makes dump
    // substitute invalid UTF-8 instead of throwing.
    for (auto it = parsed.begin(); it != parsed.end(); ++it)
        result.emplace(it.key(), it->is_string() ? it->get<std::string>() : it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return result;
}

void AttributionSdkStandIn::SimulateConversionData(const std::string& conversionData) {
    if (IAttributionConversionReceiver* receiver = _receiver.Get()) receiver->OnConversionDataSuccess(conversionData);
}

void AttributionSdkStandIn::SimulateAppOpenAttribution(const std::string& attributionData) {
    if (IAttributionConversionReceiver* receiver = _receiver.Get()) receiver->OnAppOpenAttribution(attributionData);
}
