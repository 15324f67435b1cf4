#pragma once
// The ad service's way to analytics. Analytics takes its adapters from the main scene's
// settings registry, which the loading scene does not have, so anything the ad side reports
// before the GameManager exists (above all the report of an ad left open by the last run)
// waits here and goes out, in order, in the first frame the GameManager exists. Once it does,
// and nothing waits, reports go out at once. A report may carry an action that runs right
// before it is sent (the ad service clears the saved last ad there). Main thread only.
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "ads/analytics/AnalyticsAdRevenueInfo.h"
#include "ads/analytics/AnalyticsParameters.h"
#include "ads/analytics/AnalyticsType.h"
#include "framework/singletons/Singleton.h"

class AdAnalyticsQueue : public Singleton<AdAnalyticsQueue> {
public:
    static constexpr const char* ClassName = "AdAnalyticsQueue";

    // To the mask CustomEvents.
    void SendEvent(std::string eventName, AnalyticsParameters parameters, std::function<void()> beforeSend = nullptr);
    // To the mask Firebase.
    void SendAdRevenue(const AnalyticsAdRevenueInfo& info);

    std::size_t WaitingCount() const { return _waiting.size(); }

private:
    struct Report {
        std::string eventName;
        AnalyticsParameters parameters;
        std::optional<AnalyticsAdRevenueInfo> revenue;
        std::function<void()> beforeSend;
    };

    void Add(Report report);
    static void Send(const Report& report);
    void SendWaiting();

    std::deque<Report> _waiting;
    bool _isWatching = false;
};
