/*
 * Activates the app at once when the social-network SDK is already initialised, otherwise from the
 * callback of its Init.
 */
#include "ads/analytics/adapters/FacebookAnalytics.h"

#include "ads/analytics/sdk/ISocialNetworkSdk.h"
#include "ads/sdk/SdkBinding.h"
#include "engine/log/Log.h"

void FacebookAnalytics::Initialize() {
    const std::shared_ptr<ISocialNetworkSdk> sdk = SdkBinding<ISocialNetworkSdk>::Current();
    if (!sdk) return;
    if (sdk->IsInitialized()) {
        sdk->ActivateApp();
        return;
    }
    // The weak pointer keeps the callback from holding the SDK alive; an SDK gone by then is
    // logged as a failed start.
    sdk->Init([weak = std::weak_ptr<ISocialNetworkSdk>(sdk)] {
        const auto started = weak.lock();
        if (started && started->IsInitialized()) {
            started->ActivateApp();
        } else {
            engine::LogError("Failed to Initialize the Facebook SDK");
        }
    });
}
