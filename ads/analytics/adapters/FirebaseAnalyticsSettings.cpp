/*
 * Registers the cloud-analytics adapter's settings type and makes a new adapter on each request.
 */
#include "ads/analytics/adapters/FirebaseAnalyticsSettings.h"

#include "ads/analytics/adapters/FirebaseAnalyticsImplementation.h"

ENGINE_REGISTER(FirebaseAnalyticsSettings);

std::shared_ptr<IAnalyticsImplementation> FirebaseAnalyticsSettings::NewImplementation() {
    return std::make_shared<FirebaseAnalyticsImplementation>();
}
