#include "ads/analytics/adapters/AppsFlyerAnalyticsConfig.h"

ENGINE_REGISTER(AppsFlyerAnalyticsConfig);

void AppsFlyerAnalyticsConfig::DeclareFields(engine::FieldList<AppsFlyerAnalyticsConfig>& fields) {
    fields.Add("appsFlyerDevKey", &AppsFlyerAnalyticsConfig::appsFlyerDevKey)
        .Add("appleAppID", &AppsFlyerAnalyticsConfig::appleAppID)
        .Add("androidPackageName", &AppsFlyerAnalyticsConfig::androidPackageName);
}
