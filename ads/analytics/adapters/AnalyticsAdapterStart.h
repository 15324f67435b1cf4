#pragma once
// The two checks the SDK-backed adapters make when they start: their settings are of their own
// kind, and their template yields a live copy carrying the SDK's component, kept across scene
// changes. A failed check logs one error line and answers null; the adapter then stays inert.
#include <string>

#include "ads/analytics/AnalyticsSettingsBase.h"
#include "engine/core/GameObject.h"

namespace analyticsstart {

// Logs "{0} is not {1}" with the asset's name and the expected class.
void ReportWrongSettings(const AnalyticsSettingsBase* settings, const std::string& expected);
// A live copy of the template kept across scene changes, or null with an error line naming the
// settings field.
engine::GameObject* KeptCopy(engine::GameObject* prefab, const AnalyticsSettingsBase& settings, const std::string& field);
void ReportMissingComponent(engine::GameObject& copy, const AnalyticsSettingsBase& settings, const std::string& field,
                            const std::string& component);

}  // namespace analyticsstart

template <class T>
T* RequireSettings(AnalyticsSettingsBase* settings) {
    auto* typed = dynamic_cast<T*>(settings);
    if (typed == nullptr) analyticsstart::ReportWrongSettings(settings, T::StaticClass().Name());
    return typed;
}

// The first component of type C on a kept copy of `prefab`.
template <class C>
C* KeptCopyOf(engine::GameObject* prefab, const AnalyticsSettingsBase& settings, const std::string& field, const std::string& component) {
    engine::GameObject* copy = analyticsstart::KeptCopy(prefab, settings, field);
    if (copy == nullptr) return nullptr;
    C* found = copy->GetComponent<C>();
    if (found == nullptr) analyticsstart::ReportMissingComponent(*copy, settings, field, component);
    return found;
}
