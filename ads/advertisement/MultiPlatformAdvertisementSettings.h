#pragma once
// The ad-network settings asset per platform; Value() is the one for the running platform.
#include "ads/advertisement/AdvertisementSettingsBase.h"
#include "framework/values/MultiPlatformInfo.h"

class MultiPlatformAdvertisementSettings : public MultiPlatformInfo<engine::Ref<AdvertisementSettingsBase>> {
public:
    MultiPlatformAdvertisementSettings() = default;
    MultiPlatformAdvertisementSettings(engine::Ref<AdvertisementSettingsBase> android, engine::Ref<AdvertisementSettingsBase> ios)
        : MultiPlatformInfo(android, ios) {}
    static void DeclareFields(engine::FieldList<MultiPlatformAdvertisementSettings>& fields);
};
