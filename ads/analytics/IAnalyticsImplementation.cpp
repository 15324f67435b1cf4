/*
 * Keeps the adapter's link to its settings; defined here because the header only forward-declares
 * AnalyticsSettingsBase.
 */
#include "ads/analytics/IAnalyticsImplementation.h"

#include "ads/analytics/AnalyticsSettingsBase.h"

AnalyticsSettingsBase* IAnalyticsImplementation::Settings() const { return _settings.Get(); }

void IAnalyticsImplementation::SetSettings(AnalyticsSettingsBase* settings) { _settings = settings; }
