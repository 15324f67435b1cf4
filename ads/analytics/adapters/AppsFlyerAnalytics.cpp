/*
 * Turns the attribution SDK's callbacks into two events held by a service of the current runtime,
 * so listeners can subscribe without having the component. Conversion data and app-open
 * attribution arrive as text and leave as a map; deep links come through the subscription made in
 * Awake.
 */
#include "ads/analytics/adapters/AppsFlyerAnalytics.h"

#include "ads/sdk/SdkBinding.h"

ENGINE_REGISTER(AppsFlyerAnalytics);

namespace {
struct AttributionEvents {
    engine::Event<const AppsFlyerAnalytics::ConversionData&> conversionData;
    engine::Event<const std::string&> deepLink;
};
AttributionEvents& Events() { return engine::Runtime::Current().Service<AttributionEvents>(); }
}  // namespace

engine::Event<const AppsFlyerAnalytics::ConversionData&>& AppsFlyerAnalytics::OnConversionDataFetch() { return Events().conversionData; }
engine::Event<const std::string&>& AppsFlyerAnalytics::OnDeepLinkFetch() { return Events().deepLink; }

void AppsFlyerAnalytics::Awake() {
    const std::shared_ptr<IAttributionSdk> sdk = SdkBinding<IAttributionSdk>::Current();
    if (!sdk) return;
    sdk->OnDeepLinkReceived.Add(this, [](const AttributionDeepLinkResult& result) {
        // Both conditions must hold: a Found status without a deep link raises nothing.
        if (result.Status == AttributionDeepLinkResult::Found && result.HasDeepLink) OnDeepLinkFetch().Raise(result.DeepLinkValue);
    });
}

void AppsFlyerAnalytics::OnConversionDataSuccess(const std::string& conversionData) { RaiseConversionData(conversionData); }

void AppsFlyerAnalytics::OnAppOpenAttribution(const std::string& attributionData) { RaiseConversionData(attributionData); }

void AppsFlyerAnalytics::RaiseConversionData(const std::string& text) {
    // The SDK does the parsing, so with none bound the text is dropped and no event is raised.
    const std::shared_ptr<IAttributionSdk> sdk = SdkBinding<IAttributionSdk>::Current();
    if (!sdk) return;
    OnConversionDataFetch().Raise(sdk->CallbackStringToDictionary(text));
}
