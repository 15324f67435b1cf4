/*
 * Builds the JSON text of one event for both parameter types. The two AppendEventLine overloads
 * share AppendLine, which writes the frame and the commas, and each supplies a lambda that writes
 * one name and value. Text is added to the end of out, which is neither cleared nor given a line
 * break here.
 */
#include "ads/analytics/sdk/EventLine.h"

namespace {

template <class Parameters, class AppendValue>
void AppendLine(std::string& out, const std::string& eventName, const Parameters* parameters, AppendValue appendValue) {
    out += "{\"event\":";
    AppendJsonString(out, eventName);
    // Null leaves the "parameters" member out, while an empty set writes it as {}. An event "play"
    // with level 3 gives {"event":"play","parameters":{"level":3}}.
    if (parameters != nullptr) {
        out += ",\"parameters\":{";
        bool first = true;
        for (const auto& parameter : *parameters) {
            if (!first) out += ',';
            first = false;
            appendValue(out, parameter);
        }
        out += '}';
    }
    out += '}';
}

}  // namespace

void AppendEventLine(std::string& out, const std::string& eventName, const AnalyticsParameters* parameters) {
    AppendLine(out, eventName, parameters, [](std::string& line, const AnalyticsParameters::Entry& entry) {
        AppendJsonString(line, entry.first);
        line += ':';
        entry.second.AppendJson(line);
    });
}

void AppendEventLine(std::string& out, const std::string& eventName, const std::vector<CloudAnalyticsParameter>& parameters) {
    AppendLine(out, eventName, &parameters, [](std::string& line, const CloudAnalyticsParameter& parameter) {
        AppendJsonString(line, parameter.Name);
        line += ':';
        if (const auto* text = std::get_if<std::string>(&parameter.Value)) {
            AppendJsonString(line, *text);
        } else if (const auto* integer = std::get_if<std::int64_t>(&parameter.Value)) {
            // Numbers go through AnalyticsValue so that both overloads write them the same way.
            AnalyticsValue(*integer).AppendJson(line);
        } else {
            // std::get throws if the value holds another type, so a new alternative needs its own
            // branch above.
            AnalyticsValue(std::get<double>(parameter.Value)).AppendJson(line);
        }
    });
}
