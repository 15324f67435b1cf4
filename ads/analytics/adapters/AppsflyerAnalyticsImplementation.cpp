/*
 * Starts the attribution SDK in one pass: the settings, the bound SDK and the receiver are fetched
 * in that order, and the first one missing ends the start before InitSdk is called. The receiver
 * is made first because InitSdk takes it, and StartSdk comes last.
 */
#include "ads/analytics/adapters/AppsflyerAnalyticsImplementation.h"

#include "ads/analytics/adapters/AnalyticsAdapterStart.h"
#include "ads/analytics/adapters/AppsFlyerAnalyticsConfig.h"
#include "ads/analytics/adapters/AppsflyerAnalyticsSettings.h"
#include "ads/sdk/SdkBinding.h"
#include "framework/managers/GameManager.h"

void AppsflyerAnalyticsImplementation::Initialize() {
    const AppsFlyerAnalyticsConfig* config = GameManager::GetConfig<AppsFlyerAnalyticsConfig>(GameManager::EmptyKey);
    auto* settings = RequireSettings<AppsflyerAnalyticsSettings>(Settings());
    if (settings == nullptr) return;
    const std::shared_ptr<IAttributionSdk> sdk = SdkBinding<IAttributionSdk>::Current();
    if (!sdk) return;
    AppsFlyerAnalytics* receiver = KeptCopyOf<AppsFlyerAnalytics>(settings->AppsflyerPrefab.Get(), *settings, "AppsflyerPrefab", "AppsFlyerAnalytics");
    if (receiver == nullptr) return;
    _receiver = receiver;
    // A missing config does not stop the start; both keys are then passed as empty strings.
    sdk->InitSdk(config ? config->appsFlyerDevKey : std::string(), config ? config->appleAppID : std::string(),
                 engine::Ref<IAttributionConversionReceiver>(receiver));
    sdk->StartSdk();
}
