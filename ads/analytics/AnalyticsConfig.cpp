/*
 * Binds the adapter list and the editor settings to the keys they are stored under.
 */
#include "ads/analytics/AnalyticsConfig.h"

#include "engine/core/FieldCodec.h"

ENGINE_REGISTER(AnalyticsConfig);

void AnalyticsConfig::DeclareFields(engine::FieldList<AnalyticsConfig>& fields) {
    fields.Add("AvailableAnalytics", &AnalyticsConfig::AvailableAnalytics).Add("EditorSettings", &AnalyticsConfig::EditorSettings);
}
