/*
 * Registers the fieldless settings asset and gives it a DummyAdvertisement as its adapter.
 */
#include "ads/adapters/DummyAdvertisementSettings.h"

#include "ads/adapters/DummyAdvertisement.h"

ENGINE_REGISTER(DummyAdvertisementSettings);

std::shared_ptr<AdvertisementImplemantationBase> DummyAdvertisementSettings::NewImplementation() {
    return std::make_shared<DummyAdvertisement>();
}
