/*
 * Does the untyped work behind RequireSettings and KeptCopyOf: copying a template, keeping the
 * copy and logging why an adapter cannot start. Failures are reported by a log line, and by null
 * from KeptCopy.
 */
#include "ads/analytics/adapters/AnalyticsAdapterStart.h"

#include "engine/content/Instantiate.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/text/TextFormat.h"

namespace analyticsstart {

void ReportWrongSettings(const AnalyticsSettingsBase* settings, const std::string& expected) {
    engine::LogError(engine::Format("{0} is not {1}", settings != nullptr ? settings->GetName() : std::string("(no settings)"), expected));
}

engine::GameObject* KeptCopy(engine::GameObject* prefab, const AnalyticsSettingsBase& settings, const std::string& field) {
    // A missing template and a failed copy both end as null and share the error below.
    engine::GameObject* copy = prefab != nullptr ? engine::Instantiate(*prefab) : nullptr;
    if (copy == nullptr) {
        engine::LogError(engine::Format("{0} '{1}': field '{2}': no template to start the SDK from; this analytics adapter stays off",
                                        settings.GetClass().Name(), settings.GetName(), field));
        return nullptr;
    }
    engine::Runtime::Current().Scenes().MoveToDontDestroyOnLoad(copy);
    return copy;
}

void ReportMissingComponent(engine::GameObject& copy, const AnalyticsSettingsBase& settings, const std::string& field,
                            const std::string& component) {
    engine::LogError(engine::Format("{0} '{1}': field '{2}': the template carries no {3}; this analytics adapter stays off",
                                    settings.GetClass().Name(), settings.GetName(), field, component));
    // KeptCopy has already moved the copy out of reach of scene changes, so it would linger unless
    // destroyed here.
    engine::Object::Destroy(&copy);
}

}  // namespace analyticsstart
