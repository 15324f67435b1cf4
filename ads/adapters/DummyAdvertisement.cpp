/*
 * Defers the initialize callback by one frame through DelayManager, while both show methods answer
 * true before they return; empty callbacks are skipped.
 */
#include "ads/adapters/DummyAdvertisement.h"

#include "framework/time/DelayManager.h"

void DummyAdvertisement::Initialize(AdvertisementSettingsBase*, std::function<void()> callback) {
    if (!callback) return;
    if (DelayManager* delays = DelayManager::Instance()) delays->ExecuteInOneFrame(std::move(callback));
}

void DummyAdvertisement::ShowVideo(ShowCallback callback) {
    if (callback) callback(true);
}

void DummyAdvertisement::ShowInterstitial(ShowCallback callback) {
    if (callback) callback(true);
}
