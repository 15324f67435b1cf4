/*
 * Guards the writes to the scene-wide render settings. A setter for a colour or number passes its
 * value to IsFiniteSetting with the names to report, and assigns the field only on a true answer,
 * so the old value otherwise stands.
 */
#include "engine/render/RenderSettings.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/FiniteSetting.h"

namespace engine {

void RenderSettings::SetAmbientLight(Color color) {
    if (IsFiniteSetting("RenderSettings", "ambient light", color)) _ambientLight = color;
}

void RenderSettings::SetFogColor(Color color) {
    if (IsFiniteSetting("RenderSettings", "fog colour", color)) _fogColor = color;
}

void RenderSettings::SetFogMode(engine::FogMode mode) {
    // An enum can hold a number that has no enumerator, for example after a cast from an integer;
    // such a value matches no case and reaches the log line below.
    switch (mode) {
        case engine::FogMode::Linear:
        case engine::FogMode::Exponential:
        case engine::FogMode::ExponentialSquared: _fogMode = mode; return;
    }
    LogError("RenderSettings: fog mode " + std::to_string(static_cast<int>(mode)) + " is unknown; kept");
}

void RenderSettings::SetFogDensity(float density) {
    if (IsFiniteSetting("RenderSettings", "fog density", density)) _fogDensity = density;
}

void RenderSettings::SetFogStartDistance(float distance) {
    if (IsFiniteSetting("RenderSettings", "fog start distance", distance)) _fogStartDistance = distance;
}

void RenderSettings::SetFogEndDistance(float distance) {
    if (IsFiniteSetting("RenderSettings", "fog end distance", distance)) _fogEndDistance = distance;
}

RenderSettings& CurrentRenderSettings() { return Runtime::Current().Service<RenderSettings>(); }

}  // namespace engine
