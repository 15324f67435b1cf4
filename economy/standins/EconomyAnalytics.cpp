/*
 * Writes one log line for each event and appends it to a list held as a service of the current
 * runtime, which SentEvents exposes by reference.
 */
#include "economy/standins/EconomyAnalytics.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace EconomyAnalytics {
namespace {
struct Sent {
    std::vector<SentEvent> events;
};
}  // namespace

void SendEvent(const std::string& name, Parameters parameters) {
    std::string line = "Analytics: " + name;
    for (const auto& [key, value] : parameters) line += " " + key + "=" + value;
    engine::LogInfo(std::move(line));
    // Parameters are moved only after the loop above has read them.
    engine::Runtime::Current().Service<Sent>().events.push_back(SentEvent{name, std::move(parameters)});
}

const std::vector<SentEvent>& SentEvents() { return engine::Runtime::Current().Service<Sent>().events; }

}  // namespace EconomyAnalytics
