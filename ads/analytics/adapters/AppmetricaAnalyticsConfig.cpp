/*
 * Registers the adapter's settings asset and binds its single declared field, the API key.
 */
#include "ads/analytics/adapters/AppmetricaAnalyticsConfig.h"

#include "engine/core/FieldCodec.h"

ENGINE_REGISTER(AppmetricaAnalyticsConfig);

void AppmetricaAnalyticsConfig::DeclareFields(engine::FieldList<AppmetricaAnalyticsConfig>& fields) {
    fields.Add("_apiKey", &AppmetricaAnalyticsConfig::_apiKey);
}
