/*
 * Holds a light's colour and intensity to values that can be drawn. The declared fields go through
 * the same setters as calls from code, so both paths meet the same checks. Enabling and disabling
 * keep a shared list current, and Main answers from its front.
 */
#include "engine/render/Light.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/render/EnabledList.h"
#include "engine/core/FiniteSetting.h"
#include "engine/core/FieldCodec.h"

namespace engine {

ENGINE_REGISTER(Light);

void Light::DeclareFields(FieldList<Light>& fields) {
    fields.AddAccessor("color", &Light::GetColor, &Light::SetColor).AddAccessor("intensity", &Light::Intensity, &Light::SetIntensity);
}

void Light::SetColor(Color color) {
    if (IsFiniteSetting("Light", "colour", color)) _color = color;
}

void Light::SetIntensity(float intensity) {
    // Finiteness is tested first because NaN < 0 is false, so NaN would pass the check below.
    if (!IsFiniteSetting("Light", "intensity", intensity)) return;
    if (intensity < 0) {
        LogError("Light: an intensity of " + std::to_string(intensity) + " is below 0; it stays " + std::to_string(_intensity));
        return;
    }
    _intensity = intensity;
}

void Light::OnEnable() { EnabledList<Light>::Add(this); }
void Light::OnDisable() { EnabledList<Light>::Remove(this); }

Light* Light::Main() {
    const auto& lights = EnabledList<Light>::Of();
    return lights.empty() ? nullptr : lights.front();
}

}  // namespace engine
