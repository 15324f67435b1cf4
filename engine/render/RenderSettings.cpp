#include "engine/render/RenderSettings.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/text/NumberText.h"

namespace engine {
namespace {

bool CheckFinite(float value, const char* what) {
    if (std::isfinite(value)) return true;
    LogError(std::string("RenderSettings: ") + what + " " + ToInvariantString(value) + " is not a finite number; kept");
    return false;
}

bool CheckFiniteColor(Color color, const std::string& what) {
    return CheckFinite(color.r, (what + " red").c_str()) && CheckFinite(color.g, (what + " green").c_str()) &&
           CheckFinite(color.b, (what + " blue").c_str()) && CheckFinite(color.a, (what + " alpha").c_str());
}

}  // namespace

void RenderSettings::SetAmbientLight(Color color) {
    if (CheckFiniteColor(color, "ambient light")) _ambientLight = color;
}

void RenderSettings::SetFogColor(Color color) {
    if (CheckFiniteColor(color, "fog colour")) _fogColor = color;
}

void RenderSettings::SetFogMode(engine::FogMode mode) {
    switch (mode) {
        case engine::FogMode::Linear:
        case engine::FogMode::Exponential:
        case engine::FogMode::ExponentialSquared: _fogMode = mode; return;
    }
    LogError("RenderSettings: fog mode " + std::to_string(static_cast<int>(mode)) + " is unknown; kept");
}

void RenderSettings::SetFogDensity(float density) {
    if (CheckFinite(density, "fog density")) _fogDensity = density;
}

void RenderSettings::SetFogStartDistance(float distance) {
    if (CheckFinite(distance, "fog start distance")) _fogStartDistance = distance;
}

void RenderSettings::SetFogEndDistance(float distance) {
    if (CheckFinite(distance, "fog end distance")) _fogEndDistance = distance;
}

RenderSettings& CurrentRenderSettings() { return Runtime::Current().Service<RenderSettings>(); }

}  // namespace engine
