#pragma once
// The cloud-analytics SDK (bound through SdkBinding; the stand-in writes "firebase.jsonl").
// Its dependency check answers once, possibly on a worker thread: whoever asks hands the
// answer to the main thread. Everything else is main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

enum class CloudDependencyStatus : int {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdating = 5,
    UnavailableUpdaterequired = 6,
    UnavailableOther = 7,
};

const char* CloudDependencyStatusName(CloudDependencyStatus status);

struct CloudAnalyticsParameter {
    std::string Name;
    std::variant<std::int64_t, double, std::string> Value;

    friend bool operator==(const CloudAnalyticsParameter&, const CloudAnalyticsParameter&) = default;
};

class ICloudAnalyticsSdk {
public:
    // The SDK's standard purchase event.
    static constexpr const char* EventPurchase = "purchase";

    virtual ~ICloudAnalyticsSdk() = default;

    static std::shared_ptr<ICloudAnalyticsSdk> MakeStandIn();

    // `done` runs once, on any thread.
    virtual void CheckAndFixDependenciesAsync(std::function<void(CloudDependencyStatus)> done) = 0;
    virtual void LogEvent(const std::string& eventName) = 0;
    virtual void LogEvent(const std::string& eventName, const std::vector<CloudAnalyticsParameter>& parameters) = 0;
};
