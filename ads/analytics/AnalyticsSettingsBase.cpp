/*
 * Makes the adapter on first request and returns it afterwards.
 */
#include "ads/analytics/AnalyticsSettingsBase.h"

ENGINE_REGISTER(AnalyticsSettingsBase);

std::shared_ptr<IAnalyticsImplementation> AnalyticsSettingsBase::Implementation() {
    if (!_implementation) {
        _implementation = NewImplementation();
        // Set before the adapter is handed out, so its Initialize can already read Settings().
        if (_implementation) _implementation->SetSettings(this);
    }
    return _implementation;
}
