#pragma once
// Stand-in for the analytics manager's SendEvent and ForceSendAllEvents, which the ads layer
// brings: the one door through which the level road reports "level_start" and
// "level_finish". It records each event with its typed parameters in the order given and the
// mask (a per-runtime list that tests read), counts the flushes, and writes one information
// line per event, so a person can follow what would be reported. Main thread only.
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace LevelsAnalytics {

// The analytics mask of the game's own events.
constexpr int CustomEvents = 10;

using Value = std::variant<bool, int, std::string>;
using Parameters = std::vector<std::pair<std::string, Value>>;

struct SentEvent {
    std::string name;
    Parameters parameters;
    int mask = 0;
};

void SendEvent(const std::string& name, Parameters parameters, int mask);
void ForceSendAllEvents();

// Every event sent in this runtime, oldest first.
const std::vector<SentEvent>& SentEvents();
int FlushCount();
// The parameter's value as the log line shows it ("true"/"false" for a bool); empty when the
// event has no such parameter.
std::string Text(const SentEvent& event, const std::string& key);

}  // namespace LevelsAnalytics
