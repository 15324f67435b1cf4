/*
 * Writes events and ad revenue to the info log with colour tags, names in red and parameters in
 * cyan.
 */
#include "ads/analytics/adapters/EditorAnalyticsImplementation.h"

#include "engine/log/Log.h"
#include "engine/text/TextFormat.h"

void EditorAnalyticsImplementation::SendEvent(const std::string& eventName) {
    engine::LogInfo("Send event <color=red>" + eventName + "</color>");
}

void EditorAnalyticsImplementation::SendEvent(const std::string& eventName, const AnalyticsParameters& dictionary) {
    std::string lines;
    // A parameter "level" whose text is "3" adds the line "level : 3"; all lines go out in one log
    // call with the event.
    for (const auto& [key, value] : dictionary) lines += engine::Format("<color=cyan>{0} : {1}</color>\n", key, value.Text());
    engine::LogInfo(engine::Format("Send event <color=red>{0}</color>\n{1}", eventName, lines));
}

void EditorAnalyticsImplementation::SendAdRevenue(const AnalyticsAdRevenueInfo& info) {
    engine::LogInfo("Send <color=red>AdRevenue</color>\n" + info.ToString());
}
