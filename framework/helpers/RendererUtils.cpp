/*
 * Reads the global fog settings into a configuration and writes one back, at once or through a
 * tween. Apply first stops the tween kept in a runtime service, then picks the path. The blend
 * takes the current fog as its start and moves towards the target at each step.
 */
#include "framework/helpers/RendererUtils.h"

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/Tweens.h"

namespace {

// Keeps the handle of the running blend between calls, so that the next Apply can kill it.
struct FogBlendState {
    engine::TweenHandle blend;
};

// Blend(10, 30, 0.25) is 15; the factor is not clamped here.
float Blend(float from, float to, float factor) { return from + (to - from) * factor; }

void ApplyBlendStep(const FogConfiguration& start, const FogConfiguration& target, float factor) {
    engine::RenderSettings& settings = engine::CurrentRenderSettings();
    // A switch and a mode have no values in between, so they take the target's from the first
    // step.
    settings.SetFog(target.IsFog);
    settings.SetFogMode(target.Mode);
    settings.SetFogColor({Blend(start.Color.r, target.Color.r, factor), Blend(start.Color.g, target.Color.g, factor),
                          Blend(start.Color.b, target.Color.b, factor), Blend(start.Color.a, target.Color.a, factor)});
    settings.SetFogDensity(Blend(start.Density, target.Density, factor));
    settings.SetFogStartDistance(Blend(start.Start, target.Start, factor));
    settings.SetFogEndDistance(Blend(start.End, target.End, factor));
}

}  // namespace

FogConfiguration RendererUtils::CurrentFogConfiguration() {
    const engine::RenderSettings& settings = engine::CurrentRenderSettings();
    FogConfiguration config;
    config.IsFog = settings.Fog();
    config.Color = settings.FogColor();
    config.Mode = settings.FogMode();
    config.Density = settings.FogDensity();
    config.Start = settings.FogStartDistance();
    config.End = settings.FogEndDistance();
    return config;
}

void RendererUtils::Apply(const FogConfiguration& config, float time) {
    FogBlendState& state = engine::Runtime::Current().Service<FogBlendState>();
    // Needed on both paths: a blend left running would write its own values over an instant
    // change.
    state.blend.Kill();
    engine::RenderSettings& settings = engine::CurrentRenderSettings();
    if (time > 0 && settings.Fog() == config.IsFog) {
        // Captured by value, so each step blends from the same start and not from the previous
        // step's result.
        const FogConfiguration start = CurrentFogConfiguration();
        // The getter and setter share this progress value, which is on the heap because the tween
        // outlives this call.
        auto factor = std::make_shared<float>(0.0f);
        state.blend = engine::Tweens::To(
                          [factor] { return *factor; },
                          [factor, start, config](float value) {
                              *factor = value;
                              ApplyBlendStep(start, config, value);
                          },
                          1.0f, time)
                          .SetEase(engine::Ease::Linear);
        return;
    }
    settings.SetFog(config.IsFog);
    // Switching the fog off leaves its colour, mode, density and distances as they were.
    if (!config.IsFog) return;
    settings.SetFogColor(config.Color);
    settings.SetFogMode(config.Mode);
    settings.SetFogDensity(config.Density);
    settings.SetFogStartDistance(config.Start);
    settings.SetFogEndDistance(config.End);
}
