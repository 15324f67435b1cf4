#pragma once
// Makes the product-analytics adapter; Prefab is the template carrying the SDK's component.
#include "ads/analytics/AnalyticsSettingsBase.h"
#include "engine/core/GameObject.h"

class AppmetricaAnalyticsSettings : public AnalyticsSettingsBase {
    ENGINE_CLASS(AppmetricaAnalyticsSettings, AnalyticsSettingsBase)

public:
    static void DeclareFields(engine::FieldList<AppmetricaAnalyticsSettings>& fields);

    engine::Ref<engine::GameObject> Prefab;

protected:
    std::shared_ptr<IAnalyticsImplementation> NewImplementation() override;
};
