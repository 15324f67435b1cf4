#pragma once
// Makes the social-network adapter; no fields of its own.
#include "ads/analytics/AnalyticsSettingsBase.h"

class FacebookAnalyticsSettings : public AnalyticsSettingsBase {
    ENGINE_CLASS(FacebookAnalyticsSettings, AnalyticsSettingsBase)

protected:
    std::shared_ptr<IAnalyticsImplementation> NewImplementation() override;
};
