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

}  // namespace

void RenderSettings::SetAmbientLight(Color color) {
    if (CheckFinite(color.r, "ambient light red") && CheckFinite(color.g, "ambient light green") &&
        CheckFinite(color.b, "ambient light blue") && CheckFinite(color.a, "ambient light alpha"))
        _ambientLight = color;
}

void RenderSettings::SetFogColor(Color color) {
    if (CheckFinite(color.r, "fog colour red") && CheckFinite(color.g, "fog colour green") &&
        CheckFinite(color.b, "fog colour blue") && CheckFinite(color.a, "fog colour alpha"))
        _fogColor = color;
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
