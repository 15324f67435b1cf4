#pragma once
// The attribution SDK (bound through SdkBinding; the stand-in records what it is asked). What
// it reports back (conversion data, deep links) comes from outside the game and is untrusted:
// nothing in the game may act on it beyond a configured, once-only choice.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

// Receives the SDK's conversion notices; a component, so the SDK holds it by handle.
class IAttributionConversionReceiver {
public:
    virtual ~IAttributionConversionReceiver() = default;
    virtual void OnConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void OnConversionDataFail(const std::string& error) = 0;
    virtual void OnAppOpenAttribution(const std::string& attributionData) = 0;
    virtual void OnAppOpenAttributionFailure(const std::string& error) = 0;
};

struct AttributionDeepLinkResult {
    static constexpr const char* Found = "FOUND";

    std::string Status;
    bool HasDeepLink = false;
    std::string DeepLinkValue;
};

class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;

    static std::shared_ptr<IAttributionSdk> MakeStandIn();

    // The keys are never logged or recorded.
    virtual void InitSdk(const std::string& devKey, const std::string& appId, engine::Ref<IAttributionConversionReceiver> receiver) = 0;
    virtual void StartSdk() = 0;
    // A callback's text (a JSON object) as a map of texts; anything else gives an empty map and
    // one error line.
    virtual std::map<std::string, std::string> CallbackStringToDictionary(const std::string& text) = 0;

    engine::Event<const AttributionDeepLinkResult&> OnDeepLinkReceived;
};
