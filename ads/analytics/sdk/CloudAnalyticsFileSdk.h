#pragma once
// The cloud-analytics stand-in: every event it logs is appended as one JSON line to
// "firebase.jsonl" in the data folder, parameters in their order (integers and doubles as
// numbers, texts as texts); the file is the record of the events, Calls() that of the check. Its dependency check answers as its settings say, after a wait on
// the main thread or at once from a worker thread; worker threads are joined when the
// stand-in goes.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/analytics/sdk/CloudAnalyticsStandInSettings.h"
#include "ads/analytics/sdk/ICloudAnalyticsSdk.h"
#include "ads/analytics/sdk/JsonLinesFile.h"
#include "ads/sdk/CallJournal.h"

class CloudAnalyticsFileSdk final : public ICloudAnalyticsSdk {
public:
    static constexpr const char* FileName = "firebase.jsonl";

    // The settings are copied.
    explicit CloudAnalyticsFileSdk(const CloudAnalyticsStandInSettings& settings);
    ~CloudAnalyticsFileSdk() override;

    void CheckAndFixDependenciesAsync(std::function<void(CloudDependencyStatus)> done) override;
    void LogEvent(const std::string& eventName) override;
    void LogEvent(const std::string& eventName, const std::vector<CloudAnalyticsParameter>& parameters) override;

    const std::vector<std::string>& Calls() const { return _calls.Calls(); }
    const JsonLinesFile& File() const { return _file; }

private:
    CloudDependencyStatus _status;
    float _checkSeconds;
    bool _completeOnWorkerThread;
    JsonLinesFile _file{FileName};
    CallJournal _calls;
    std::string _line;
    std::vector<std::thread> _workers;
};
