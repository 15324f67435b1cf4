/*
 * Registers the mediation settings asset, lists its own fields for the engine, and builds the
 * adapter around whichever SDK is bound when NewImplementation runs.
 */
#include "ads/adapters/ApplovinSettings.h"

#include "ads/adapters/ApplovinAdvertisement.h"
#include "ads/sdk/SdkBinding.h"
#include "engine/core/FieldCodec.h"
#include "engine/log/Log.h"

ENGINE_REGISTER(ApplovinSettings);

// UseDebug and BannerBackgroundColor, which the adapter also reads, are inherited and so not
// listed here.
void ApplovinSettings::DeclareFields(engine::FieldList<ApplovinSettings>& fields) {
    fields.Add("BannerPosition", &ApplovinSettings::BannerPosition)
        .Add("ApplovingSdkKey", &ApplovinSettings::ApplovingSdkKey)
        .Add("InterstitialAdUnitId", &ApplovinSettings::InterstitialAdUnitId)
        .Add("RewardedAdUnitId", &ApplovinSettings::RewardedAdUnitId)
        .Add("BannerAdUnitId", &ApplovinSettings::BannerAdUnitId);
}

std::shared_ptr<AdvertisementImplemantationBase> ApplovinSettings::NewImplementation() {
    std::shared_ptr<IAdMediationSdk> sdk = SdkBinding<IAdMediationSdk>::Current();
    if (!sdk) {
        engine::LogError("ApplovinSettings '" + GetName() +
                         "': this build has no ad-mediation SDK (none is bound, and the simulated network serves debug "
                         "builds only); the dummy adapter serves, which never has an ad");
        return nullptr;
    }
    // Has to be a shared_ptr: Initialize calls weak_from_this, and without shared ownership that
    // handle would be empty and consent changes would be lost.
    return std::make_shared<ApplovinAdvertisement>(std::move(sdk));
}
