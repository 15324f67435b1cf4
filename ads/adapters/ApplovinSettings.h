#pragma once
// The settings asset of the ad-mediation network. Unit ids and the SDK key are editor data;
// nothing in the repository carries a real key (the stand-in networks need none). Without an
// ad-mediation SDK in the build NewImplementation makes no adapter (one error line), and the
// ad service falls back to the dummy adapter.
#include <string>

#include "ads/adapters/sdk/IAdMediationSdk.h"
#include "ads/advertisement/AdvertisementSettingsBase.h"

class ApplovinSettings : public AdvertisementSettingsBase {
    ENGINE_CLASS(ApplovinSettings, AdvertisementSettingsBase)

public:
    static void DeclareFields(engine::FieldList<ApplovinSettings>& fields);

    AdBannerPosition BannerPosition = AdBannerPosition::BottomCenter;
    std::string ApplovingSdkKey;
    std::string InterstitialAdUnitId = "0";
    std::string RewardedAdUnitId = "0";
    std::string BannerAdUnitId = "0";

protected:
    std::shared_ptr<AdvertisementImplemantationBase> NewImplementation() override;
};
