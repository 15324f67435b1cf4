/*
 * Registers the settings asset and declares the three fields that CloudAnalyticsFileSdk copies
 * when it is constructed, so later changes do not reach an existing instance.
 */
#include "ads/analytics/sdk/CloudAnalyticsStandInSettings.h"

#include "engine/core/FieldCodec.h"

ENGINE_REGISTER(CloudAnalyticsStandInSettings);

void CloudAnalyticsStandInSettings::DeclareFields(engine::FieldList<CloudAnalyticsStandInSettings>& fields) {
    fields.Add("DependencyStatus", &CloudAnalyticsStandInSettings::DependencyStatus)
        .Add("CheckSeconds", &CloudAnalyticsStandInSettings::CheckSeconds)
        .Add("CompleteOnWorkerThread", &CloudAnalyticsStandInSettings::CompleteOnWorkerThread);
}
