/*
 * Initialize has to run before a send has any effect: it looks up the key and the settings, gets a
 * kept copy of the SDK component from the template, hands it the key, activates it and only then
 * stores it in _sdk. The sends and the flush look _sdk up afresh on each call and drop the call
 * when it gives null.
 */
#include "ads/analytics/adapters/AppmetricaAnalyticsImplementation.h"

#include "ads/analytics/adapters/AnalyticsAdapterStart.h"
#include "ads/analytics/adapters/AppmetricaAnalyticsConfig.h"
#include "ads/analytics/adapters/AppmetricaAnalyticsSettings.h"
#include "framework/managers/GameManager.h"

void AppmetricaAnalyticsImplementation::Initialize() {
    const AppmetricaAnalyticsConfig* config = GameManager::GetConfig<AppmetricaAnalyticsConfig>(GameManager::EmptyKey);
    auto* settings = RequireSettings<AppmetricaAnalyticsSettings>(Settings());
    if (settings == nullptr) return;
    IProductAnalyticsSdk* sdk = KeptCopyOf<IProductAnalyticsSdk>(settings->Prefab.Get(), *settings, "Prefab", "product-analytics SDK");
    if (sdk == nullptr) return;
    // A missing config does not stop the start; the key goes in before Activate either way.
    sdk->SetApiKey(config != nullptr ? config->ApiKey() : std::string());
    sdk->Activate();
    _sdk = sdk;
}

void AppmetricaAnalyticsImplementation::SendEvent(const std::string& eventName) {
    if (IProductAnalyticsSdk* sdk = _sdk.Get()) sdk->ReportEvent(eventName);
}

void AppmetricaAnalyticsImplementation::SendEvent(const std::string& eventName, const AnalyticsParameters& dictionary) {
    if (IProductAnalyticsSdk* sdk = _sdk.Get()) sdk->ReportEvent(eventName, dictionary);
}

void AppmetricaAnalyticsImplementation::ForceSendAll() {
    if (IProductAnalyticsSdk* sdk = _sdk.Get()) sdk->SendEventsBuffer();
}
