/*
 * Binds the ad network's public settings to their keys and hands out the network adapter, which is
 * built on the first request and shared by later ones.
 */
#include "ads/advertisement/AdvertisementSettingsBase.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/MathJson.h"

ENGINE_REGISTER(AdvertisementSettingsBase);

void AdvertisementSettingsBase::DeclareFields(engine::FieldList<AdvertisementSettingsBase>& fields) {
    fields.Add("UseDebug", &AdvertisementSettingsBase::UseDebug)
        .Add("ShouldShowBannerOnLoad", &AdvertisementSettingsBase::ShouldShowBannerOnLoad)
        .Add("BannerLoadingDelay", &AdvertisementSettingsBase::BannerLoadingDelay)
        .Add("BannerBackgroundColor", &AdvertisementSettingsBase::BannerBackgroundColor)
        .Add("BannerHeightLocation", &AdvertisementSettingsBase::BannerHeightLocation)
        .Add("BannerHeightRatio", &AdvertisementSettingsBase::BannerHeightRatio);
}

std::shared_ptr<AdvertisementImplemantationBase> AdvertisementSettingsBase::Implementation() {
    // A null from NewImplementation leaves the pointer empty, so the next call tries to build
    // again.
    if (!_implementation) _implementation = NewImplementation();
    return _implementation;
}
