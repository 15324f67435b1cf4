/*
 * Lists the asset's four private members under the text keys they are bound to; until something
 * sets them, they keep the initial values given in the header.
 */
#include "ads/advertisement/AdvertisementManagerConfig.h"

#include "engine/core/FieldCodec.h"

ENGINE_REGISTER(AdvertisementManagerConfig);

void AdvertisementManagerConfig::DeclareFields(engine::FieldList<AdvertisementManagerConfig>& fields) {
    fields.Add("_platformSettings", &AdvertisementManagerConfig::_platformSettings)
        .Add("_timeBetweenAds", &AdvertisementManagerConfig::_timeBetweenAds)
        .Add("_levelsCountToShowInters", &AdvertisementManagerConfig::_levelsCountToShowInters)
        .Add("_startAdLockDuration", &AdvertisementManagerConfig::_startAdLockDuration);
}
