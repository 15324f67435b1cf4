#pragma once
// Stand-in for the analytics manager's SendEvent with the custom-events mask, which the ads
// layer brings: the one door through which the economy reports events. It records each event
// with its parameters in the order given (a per-runtime list that tests read) and writes one
// information line, so a person can follow what would be reported. Main thread only.
#include <string>
#include <utility>
#include <vector>

namespace EconomyAnalytics {

using Parameters = std::vector<std::pair<std::string, std::string>>;

struct SentEvent {
    std::string name;
    Parameters parameters;
};

void SendEvent(const std::string& name, Parameters parameters);
// Every event sent in this runtime, oldest first.
const std::vector<SentEvent>& SentEvents();

}  // namespace EconomyAnalytics
