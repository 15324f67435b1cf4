#pragma once
// The settings asset of one ad network. Implementation() makes the network's adapter on first
// use (NewImplementation) and keeps it for the run, so one asset yields one adapter. The
// adapter is shared with the ad service, so neither can leave the other a dangling adapter.
#include <memory>

#include "ads/adapters/AdvertisementImplemantationBase.h"
#include "ads/advertisement/CommonBannerHeightLocation.h"
#include "engine/content/Asset.h"
#include "engine/math/Color.h"

class AdvertisementSettingsBase : public engine::Asset {
    ENGINE_CLASS(AdvertisementSettingsBase, engine::Asset)

public:
    static void DeclareFields(engine::FieldList<AdvertisementSettingsBase>& fields);

    // Asks the network adapter for its debug aid (debug builds only).
    bool UseDebug = false;
    // Show the banner as soon as the adapter has loaded one, while the banner is wanted.
    bool ShouldShowBannerOnLoad = false;
    // Real seconds from the ad service's start until the adapter prepares its banner.
    float BannerLoadingDelay = 30;
    engine::Color BannerBackgroundColor;
    CommonBannerHeightLocation BannerHeightLocation = CommonBannerHeightLocation::Bottom;
    // Banner height as a fraction of the screen height.
    float BannerHeightRatio = 0.1f;

    std::shared_ptr<AdvertisementImplemantationBase> Implementation();

protected:
    virtual std::shared_ptr<AdvertisementImplemantationBase> NewImplementation() = 0;

private:
    std::shared_ptr<AdvertisementImplemantationBase> _implementation;
};
