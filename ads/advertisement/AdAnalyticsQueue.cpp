/*
 * Hands reports to analytics at once or holds them until the GameManager exists. Add makes that
 * choice and starts at most one watch at a time, whose routine ends in SendWaiting, which empties
 * the line from the front.
 */
#include "ads/advertisement/AdAnalyticsQueue.h"

#include "ads/analytics/AnalyticsManager.h"
#include "framework/managers/GameManager.h"
#include "framework/time/DelayManager.h"

void AdAnalyticsQueue::SendEvent(std::string eventName, AnalyticsParameters parameters, std::function<void()> beforeSend) {
    Add(Report{std::move(eventName), std::move(parameters), std::nullopt, std::move(beforeSend)});
}

void AdAnalyticsQueue::SendAdRevenue(const AnalyticsAdRevenueInfo& info) { Add(Report{{}, {}, info, nullptr}); }

void AdAnalyticsQueue::Add(Report report) {
    // Checking the line as well keeps the order: a new report may not overtake older ones.
    if (_waiting.empty() && GameManager::HasInstance()) {
        Send(report);
        return;
    }
    _waiting.push_back(std::move(report));
    if (_isWatching) return;
    DelayManager* delays = DelayManager::Instance();
    // The flag stays false here, so the next report tries again to start the watch.
    if (delays == nullptr) return;
    _isWatching = true;
    delays->ExecuteCustomRoutine([] { return GameManager::HasInstance(); }, [this] { SendWaiting(); });
}

void AdAnalyticsQueue::Send(const Report& report) {
    if (report.beforeSend) report.beforeSend();
    AnalyticsManager& analytics = AnalyticsManager::Instance();
    if (report.revenue) {
        analytics.SendAdRevenue(*report.revenue, AnalyticsType::Firebase);
    } else {
        analytics.SendEvent(report.eventName, report.parameters, AnalyticsType::CustomEvents);
    }
}

void AdAnalyticsQueue::SendWaiting() {
    // A report made while one of these is sent joins the end of the line.
    while (!_waiting.empty()) {
        // Taken out before sending, because sending may add to the deque.
        Report report = std::move(_waiting.front());
        _waiting.pop_front();
        Send(report);
    }
    _isWatching = false;
}
