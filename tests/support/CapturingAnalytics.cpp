/*
 * Records analytics calls as entries in one list held by the current runtime, so captures follow
 * the runtime and not the adapter object. Each send method appends an entry with its adapter's
 * type and a kind, and TakeEvents later turns the event entries into short strings and empties the
 * list.
 */
#include "tests/support/CapturingAnalytics.h"

#include "engine/core/Runtime.h"

namespace testsupport {

ENGINE_REGISTER(CapturingAnalyticsSettings);

namespace {
struct CapturedService {
    std::vector<CapturedSend> sends;
};
}  // namespace

std::vector<CapturedSend>& Captured() { return engine::Runtime::Current().Service<CapturedService>().sends; }

std::string CapturedSend::Text(const std::string& key) const {
    // Missing parameters and a missing key both end as an empty string, the same as a parameter
    // whose text is empty.
    const AnalyticsValue* value = parameters ? parameters->Find(key) : nullptr;
    return value ? value->Text() : std::string();
}

std::vector<std::string> TakeEvents() {
    std::vector<std::string> events;
    for (const CapturedSend& send : Captured()) {
        if (send.kind != "event") continue;
        const std::string result = send.Text("result");
        // An event "finish" with result "win" gives "finish win"; without a result it gives
        // "finish".
        events.push_back(result.empty() ? send.name : send.name + " " + result);
    }
    // Drops revenue and flush entries as well, so a test that needs them must read Captured()
    // first.
    Captured().clear();
    return events;
}

void CapturingAnalytics::SendEvent(const std::string& eventName) { Captured().push_back({_type, "event", eventName, std::nullopt, std::nullopt}); }

void CapturingAnalytics::SendEvent(const std::string& eventName, const AnalyticsParameters& dictionary) {
    Captured().push_back({_type, "event", eventName, dictionary, std::nullopt});
}

void CapturingAnalytics::ForceSendAll() { Captured().push_back({_type, "flush", "", std::nullopt, std::nullopt}); }

void CapturingAnalytics::SendAdRevenue(const AnalyticsAdRevenueInfo& info) { Captured().push_back({_type, "revenue", "", std::nullopt, info}); }

AnalyticsConfig* CapturingAnalyticsConfig(const std::vector<AnalyticsType>& types) {
    auto* config = engine::CurrentObjects().Create<AnalyticsConfig>();
    config->SetName("AnalyticsConfig");
    // A type listed twice gets two settings objects.
    for (AnalyticsType type : types) {
        auto* settings = engine::CurrentObjects().Create<CapturingAnalyticsSettings>();
        settings->SetName("Capturing");
        settings->Type = type;
        config->AvailableAnalytics.emplace_back(settings);
    }
    return config;
}

}  // namespace testsupport
