#pragma once
// How the cloud-analytics stand-in answers its dependency check, as a settings asset at
// "Resources/" + "CloudAnalyticsStandInSettings" (defaults with an error line when missing).
#include "ads/analytics/sdk/ICloudAnalyticsSdk.h"
#include "framework/singletons/ScriptableSingleton.h"

class CloudAnalyticsStandInSettings : public ScriptableSingleton<CloudAnalyticsStandInSettings> {
    ENGINE_CLASS(CloudAnalyticsStandInSettings, ScriptableSingleton<CloudAnalyticsStandInSettings>)

public:
    static void DeclareFields(engine::FieldList<CloudAnalyticsStandInSettings>& fields);

    CloudDependencyStatus DependencyStatus = CloudDependencyStatus::Available;
    // Real seconds until the check answers, on the main thread.
    float CheckSeconds = 0.1f;
    // Answer at once from a worker thread instead, as the real SDK may.
    bool CompleteOnWorkerThread = false;
};
