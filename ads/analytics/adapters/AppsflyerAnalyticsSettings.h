#pragma once
// Makes the attribution adapter; AppsflyerPrefab is the template carrying an AppsFlyerAnalytics
// component, the receiver of the SDK's conversion data.
#include "ads/analytics/AnalyticsSettingsBase.h"
#include "engine/core/GameObject.h"

class AppsflyerAnalyticsSettings : public AnalyticsSettingsBase {
    ENGINE_CLASS(AppsflyerAnalyticsSettings, AnalyticsSettingsBase)

public:
    static void DeclareFields(engine::FieldList<AppsflyerAnalyticsSettings>& fields);

    engine::Ref<engine::GameObject> AppsflyerPrefab;

protected:
    std::shared_ptr<IAnalyticsImplementation> NewImplementation() override;
};
