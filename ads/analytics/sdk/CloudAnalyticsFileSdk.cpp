/*
 * Logs each event by building one JSON line in the shared buffer _line and appending it to the
 * file. The dependency check runs apart from that: it reports the configured status either from a
 * new worker thread or through DelayManager, and logging does not wait for it.
 */
#include "ads/analytics/sdk/CloudAnalyticsFileSdk.h"

#include "ads/analytics/sdk/EventLine.h"
#include "framework/time/DelayManager.h"

std::shared_ptr<ICloudAnalyticsSdk> ICloudAnalyticsSdk::MakeStandIn() {
    return std::make_shared<CloudAnalyticsFileSdk>(*CloudAnalyticsStandInSettings::Instance());
}

const char* CloudDependencyStatusName(CloudDependencyStatus status) {
    switch (status) {
        case CloudDependencyStatus::Available: return "Available";
        case CloudDependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case CloudDependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case CloudDependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case CloudDependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case CloudDependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case CloudDependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        // Leaves the switch for the shared return below, which also names a value outside the
        // enum.
        case CloudDependencyStatus::UnavailableOther: break;
    }
    return "UnavailableOther";
}

CloudAnalyticsFileSdk::CloudAnalyticsFileSdk(const CloudAnalyticsStandInSettings& settings)
    : _status(settings.DependencyStatus), _checkSeconds(settings.CheckSeconds), _completeOnWorkerThread(settings.CompleteOnWorkerThread) {}

// Destroying a std::thread that is still joinable ends the program, so each worker is joined
// first; this waits for a callback that is still running.
CloudAnalyticsFileSdk::~CloudAnalyticsFileSdk() {
    for (std::thread& worker : _workers)
        if (worker.joinable()) worker.join();
}

void CloudAnalyticsFileSdk::CheckAndFixDependenciesAsync(std::function<void(CloudDependencyStatus)> done) {
    _calls.Add("CheckAndFixDependenciesAsync");
    if (!done) return;
    // Copied so that neither callback captures this.
    const CloudDependencyStatus status = _status;
    if (_completeOnWorkerThread) {
        // Here done runs on the worker, and CheckSeconds is not used; a caller must do its own hop
        // to the main thread, as FirebaseAnalytics does by posting to the queue.
        _workers.emplace_back([done = std::move(done), status] { done(status); });
        return;
    }
    // Unscaled time keeps the wait independent of the game's time scale.
    DelayManager::Instance()->ExecuteInTimeUnscaled(_checkSeconds, [done = std::move(done), status] { done(status); });
}

void CloudAnalyticsFileSdk::LogEvent(const std::string& eventName) {
    // The buffer is reused to save allocations, so two LogEvent calls must not overlap on
    // different threads.
    _line.clear();
    AppendEventLine(_line, eventName, nullptr);
    _file.Append(_line);
}

void CloudAnalyticsFileSdk::LogEvent(const std::string& eventName, const std::vector<CloudAnalyticsParameter>& parameters) {
    _line.clear();
    AppendEventLine(_line, eventName, parameters);
    _file.Append(_line);
}
