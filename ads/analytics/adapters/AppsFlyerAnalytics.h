#pragma once
// The receiver of the attribution SDK's notices, a component made from the attribution
// adapter's template. Conversion data and app-open attribution are raised as one text map on
// OnConversionDataFetch; a deep link the SDK found is raised as its value on OnDeepLinkFetch;
// failures are dropped. Both events are static (one per runtime). Everything they carry comes
// from outside the game: nothing here acts on it, and a listener may at most pick one of its
// own configured actions, once.
#include <map>
#include <string>

#include "ads/analytics/sdk/IAttributionSdk.h"
#include "engine/core/Component.h"

class AppsFlyerAnalytics : public engine::Behaviour, public IAttributionConversionReceiver {
    ENGINE_CLASS(AppsFlyerAnalytics, engine::Behaviour)

public:
    using ConversionData = std::map<std::string, std::string>;

    static engine::Event<const ConversionData&>& OnConversionDataFetch();
    static engine::Event<const std::string&>& OnDeepLinkFetch();

    // Subscribes to the SDK's deep-link notice for as long as this component lives.
    void Awake() override;

    void OnConversionDataSuccess(const std::string& conversionData) override;
    void OnConversionDataFail(const std::string&) override {}
    void OnAppOpenAttribution(const std::string& attributionData) override;
    void OnAppOpenAttributionFailure(const std::string&) override {}

private:
    void RaiseConversionData(const std::string& text);
};
