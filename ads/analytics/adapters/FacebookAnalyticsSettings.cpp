/*
 * Registers the social-network adapter's settings type and makes a new adapter per request.
 */
#include "ads/analytics/adapters/FacebookAnalyticsSettings.h"

#include "ads/analytics/adapters/FacebookAnalytics.h"

ENGINE_REGISTER(FacebookAnalyticsSettings);

std::shared_ptr<IAnalyticsImplementation> FacebookAnalyticsSettings::NewImplementation() { return std::make_shared<FacebookAnalytics>(); }
