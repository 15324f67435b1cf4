#pragma once
// The ad service's settings asset: the ad network per platform and the interstitial gates.
#include "ads/advertisement/MultiPlatformAdvertisementSettings.h"
#include "engine/content/Asset.h"

class AdvertisementManagerConfig : public engine::Asset {
    ENGINE_CLASS(AdvertisementManagerConfig, engine::Asset)

public:
    static void DeclareFields(engine::FieldList<AdvertisementManagerConfig>& fields);

    const MultiPlatformAdvertisementSettings& PlatformSettings() const { return _platformSettings; }
    void SetPlatformSettings(MultiPlatformAdvertisementSettings settings) { _platformSettings = std::move(settings); }
    // The running platform's settings; null when none is set.
    AdvertisementSettingsBase* Settings() const { return _platformSettings.Value().Get(); }
    // Real seconds of cooldown after every finished ad.
    float TimeBetweenAds() const { return _timeBetweenAds; }
    // Completed levels (normal and bonus) needed before any interstitial.
    int LevelsCountToShowInters() const { return _levelsCountToShowInters; }
    // Real seconds of cooldown from the ad service's start, when positive.
    float StartAdLockDuration() const { return _startAdLockDuration; }

private:
    MultiPlatformAdvertisementSettings _platformSettings;
    float _timeBetweenAds = 30;
    int _levelsCountToShowInters = 2;
    float _startAdLockDuration = 0;
};
