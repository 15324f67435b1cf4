/*
 * Registers the settings type, declares its template field and hands out a new adapter on each
 * request.
 */
#include "ads/analytics/adapters/AppsflyerAnalyticsSettings.h"

#include "ads/analytics/adapters/AppsflyerAnalyticsImplementation.h"
#include "engine/core/FieldCodec.h"

ENGINE_REGISTER(AppsflyerAnalyticsSettings);

void AppsflyerAnalyticsSettings::DeclareFields(engine::FieldList<AppsflyerAnalyticsSettings>& fields) {
    // The adapter's Initialize passes the same text to KeptCopyOf, so rename both together.
    fields.Add("AppsflyerPrefab", &AppsflyerAnalyticsSettings::AppsflyerPrefab);
}

std::shared_ptr<IAnalyticsImplementation> AppsflyerAnalyticsSettings::NewImplementation() {
    return std::make_shared<AppsflyerAnalyticsImplementation>();
}
