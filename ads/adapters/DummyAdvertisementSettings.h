#pragma once
// The settings asset of the dummy adapter: no fields of its own.
#include "ads/advertisement/AdvertisementSettingsBase.h"

class DummyAdvertisementSettings : public AdvertisementSettingsBase {
    ENGINE_CLASS(DummyAdvertisementSettings, AdvertisementSettingsBase)

protected:
    std::shared_ptr<AdvertisementImplemantationBase> NewImplementation() override;
};
