/*
 * Registers the editor adapter's settings type and hands out a new adapter on each request.
 */
#include "ads/analytics/adapters/EditorAnalyticsSettings.h"

#include "ads/analytics/adapters/EditorAnalyticsImplementation.h"

ENGINE_REGISTER(EditorAnalyticsSettings);

std::shared_ptr<IAnalyticsImplementation> EditorAnalyticsSettings::NewImplementation() {
    return std::make_shared<EditorAnalyticsImplementation>();
}
