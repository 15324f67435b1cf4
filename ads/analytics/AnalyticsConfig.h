#pragma once
// Which analytics adapters the game reports to, in the order they are built and served.
// EditorSettings is kept for the editor's tools; no send reads it.
#include <vector>

#include "ads/analytics/AnalyticsSettingsBase.h"

class AnalyticsConfig : public engine::Asset {
    ENGINE_CLASS(AnalyticsConfig, engine::Asset)

public:
    static void DeclareFields(engine::FieldList<AnalyticsConfig>& fields);

    std::vector<engine::Ref<AnalyticsSettingsBase>> AvailableAnalytics;
    engine::Ref<AnalyticsSettingsBase> EditorSettings;

    int AnalyticsCount() const { return static_cast<int>(AvailableAnalytics.size()); }
};
