/*
 * Registers the settings type, declares its template field and hands out a new adapter on each
 * request.
 */
#include "ads/analytics/adapters/AppmetricaAnalyticsSettings.h"

#include "ads/analytics/adapters/AppmetricaAnalyticsImplementation.h"
#include "engine/core/FieldCodec.h"

ENGINE_REGISTER(AppmetricaAnalyticsSettings);

void AppmetricaAnalyticsSettings::DeclareFields(engine::FieldList<AppmetricaAnalyticsSettings>& fields) {
    // The adapter passes the same text to KeptCopyOf, so rename both together.
    fields.Add("Prefab", &AppmetricaAnalyticsSettings::Prefab);
}

std::shared_ptr<IAnalyticsImplementation> AppmetricaAnalyticsSettings::NewImplementation() {
    return std::make_shared<AppmetricaAnalyticsImplementation>();
}
