/*
 * Builds the adapter list once from the config, then walks that same list for each send and flush.
 * Initialize has to come first: until it has run the list is empty and sends do nothing.
 */
#include "ads/analytics/AnalyticsManager.h"

#include "engine/log/Log.h"
#include "framework/managers/GameManager.h"
#include "framework/managers/MainGameMonoBehavour.h"

void AnalyticsManager::Initialize() {
    Singleton::Initialize();
    _config = GameManager::GetConfig<AnalyticsConfig>(GameManager::EmptyKey);
    if (MainGameMonoBehavour* hub = MainGameMonoBehavour::Instance()) {
        // Subscribed before the config is checked, so it is in place even with no adapters. The
        // handler holds a bare this and relies on the manager still existing when the event fires.
        hub->ApplicationPauseEvent.Add([this](bool paused) {
            if (paused) ForceSendAllEvents();
        });
    }
    const AnalyticsConfig* config = _config.Get();
    if (config == nullptr) return;
    for (std::size_t i = 0; i < config->AvailableAnalytics.size(); ++i) {
        AnalyticsSettingsBase* settings = config->AvailableAnalytics[i].Get();
        std::shared_ptr<IAnalyticsImplementation> implementation = settings ? settings->Implementation() : nullptr;
        if (!implementation) {
            engine::LogError("AnalyticsConfig '" + config->GetName() + "': field 'AvailableAnalytics[" + std::to_string(i) +
                             "]': " + (settings ? "its settings make no adapter" : "the entry is empty") + "; it is left out");
            // Skipping keeps nulls out of the list, since the loops below call through each
            // pointer unchecked.
            continue;
        }
        _currentImplementations.push_back(std::move(implementation));
    }
    // A second pass, so the list is complete before any adapter starts; an event sent from one
    // adapter's Initialize can therefore reach a later one that has not started yet.
    for (const auto& implementation : _currentImplementations) implementation->Initialize();
}

// For example, CustomEvents is 10, or 8 + 2, so it reaches Appsflyer (8) and Appmetrica (2) but
// not Firebase (4).
void AnalyticsManager::SendEvent(const std::string& eventName, const AnalyticsParameters& dictionary, AnalyticsType types) {
    // Selected as the list is walked: adapters never change after Initialize, and a send made
    // from inside an adapter cannot disturb a selection held elsewhere.
    for (const auto& implementation : _currentImplementations)
        if (SharesBit(implementation->Type(), types)) implementation->SendEvent(eventName, dictionary);
}

void AnalyticsManager::SendEvent(const std::string& eventName, AnalyticsType types) {
    for (const auto& implementation : _currentImplementations)
        if (SharesBit(implementation->Type(), types)) implementation->SendEvent(eventName);
}

void AnalyticsManager::SendAdRevenue(const AnalyticsAdRevenueInfo& info, AnalyticsType types) {
    for (const auto& implementation : _currentImplementations)
        if (SharesBit(implementation->Type(), types)) implementation->SendAdRevenue(info);
}

void AnalyticsManager::ForceSendAllEvents() {
    for (const auto& implementation : _currentImplementations) implementation->ForceSendAll();
}
