#pragma once
// Makes the editor adapter, which writes events to the log. Development content only: it
// would put every event parameter into the player's log.
#include "ads/analytics/AnalyticsSettingsBase.h"

class EditorAnalyticsSettings : public AnalyticsSettingsBase {
    ENGINE_CLASS(EditorAnalyticsSettings, AnalyticsSettingsBase)

protected:
    std::shared_ptr<IAnalyticsImplementation> NewImplementation() override;
};
