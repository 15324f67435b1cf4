#pragma once
// Makes the cloud-analytics adapter; no fields of its own.
#include "ads/analytics/AnalyticsSettingsBase.h"

class FirebaseAnalyticsSettings : public AnalyticsSettingsBase {
    ENGINE_CLASS(FirebaseAnalyticsSettings, AnalyticsSettingsBase)

protected:
    std::shared_ptr<IAnalyticsImplementation> NewImplementation() override;
};
