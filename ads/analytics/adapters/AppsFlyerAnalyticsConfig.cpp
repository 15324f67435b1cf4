/*
 * Registers the asset that holds the attribution SDK's keys and declares its three text fields
 * under the same names as the members.
 */
#include "ads/analytics/adapters/AppsFlyerAnalyticsConfig.h"

#include "engine/core/FieldCodec.h"

ENGINE_REGISTER(AppsFlyerAnalyticsConfig);

void AppsFlyerAnalyticsConfig::DeclareFields(engine::FieldList<AppsFlyerAnalyticsConfig>& fields) {
    fields.Add("appsFlyerDevKey", &AppsFlyerAnalyticsConfig::appsFlyerDevKey)
        .Add("appleAppID", &AppsFlyerAnalyticsConfig::appleAppID)
        .Add("androidPackageName", &AppsFlyerAnalyticsConfig::androidPackageName);
}
