/*
 * Logs analytics events and keeps them, with a flush count, in a record owned by the current
 * runtime. The log line and Text both format values through ValueText, so they agree.
 */
#include "game/standins/LevelsAnalytics.h"

#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/text/NumberText.h"

namespace LevelsAnalytics {
namespace {

struct Sent {
    std::vector<SentEvent> events;
    int flushes = 0;
};

Sent& Record() { return engine::Runtime::Current().Service<Sent>(); }

std::string ValueText(const Value& value) {
    if (const bool* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
    if (const int* number = std::get_if<int>(&value)) return engine::ToInvariantString(*number);
    return std::get<std::string>(value);
}

}  // namespace

void SendEvent(const std::string& name, Parameters parameters, int mask) {
    std::string line = "Analytics: " + name;
    for (const auto& [key, value] : parameters) line += " " + key + "=" + ValueText(value);
    engine::LogInfo(std::move(line));
    // The parameters are moved only here, after the log line has been built from them.
    Record().events.push_back(SentEvent{name, std::move(parameters), mask});
}

void ForceSendAllEvents() { ++Record().flushes; }

const std::vector<SentEvent>& SentEvents() { return Record().events; }

int FlushCount() { return Record().flushes; }

std::string Text(const SentEvent& event, const std::string& key) {
    // If a key was sent twice, the first value in sending order is returned, though the log line
    // shows both.
    for (const auto& [name, value] : event.parameters)
        if (name == key) return ValueText(value);
    return {};
}

}  // namespace LevelsAnalytics
