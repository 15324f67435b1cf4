#pragma once
// The scene-wide render settings of one runtime (a per-runtime service): the skybox, the
// ambient light and the distance fog. Values are read by the renderer when it draws; headless
// runs only keep them. Setters take effect at once; a non-finite colour, distance or density,
// or an unknown fog mode, is reported and ignored, so the renderer never sees a value it
// cannot use. The skybox is held as a handle: a destroyed material reads as none.
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/FogMode.h"
#include "engine/render/Material.h"

namespace engine {

class RenderSettings {
public:
    // None draws no skybox.
    Material* Skybox() const { return _skybox.Get(); }
    void SetSkybox(Material* material) { _skybox = material; }
    Color AmbientLight() const { return _ambientLight; }
    void SetAmbientLight(Color color);

    bool Fog() const { return _fog; }
    void SetFog(bool fog) { _fog = fog; }
    Color FogColor() const { return _fogColor; }
    void SetFogColor(Color color);
    engine::FogMode FogMode() const { return _fogMode; }
    void SetFogMode(engine::FogMode mode);
    // For the exponential modes.
    float FogDensity() const { return _fogDensity; }
    void SetFogDensity(float density);
    // World units from the camera, for the linear mode.
    float FogStartDistance() const { return _fogStartDistance; }
    void SetFogStartDistance(float distance);
    float FogEndDistance() const { return _fogEndDistance; }
    void SetFogEndDistance(float distance);

private:
    Ref<Material> _skybox;
    Color _ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
    bool _fog = false;
    Color _fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    engine::FogMode _fogMode = engine::FogMode::ExponentialSquared;
    float _fogDensity = 0.01f;
    float _fogStartDistance = 0.0f;
    float _fogEndDistance = 300.0f;
};

RenderSettings& CurrentRenderSettings();

}  // namespace engine
