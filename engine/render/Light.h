#pragma once
// A directional light: it shines along its object's +Z over the whole world, with its colour
// times its intensity. The renderer lights the world with the first enabled one it finds; a
// world without one is lit by the ambient colour alone.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/core/MathJson.h"

namespace engine {

class Light : public Behaviour {
    ENGINE_CLASS(Light, Behaviour)

public:
    static void DeclareFields(FieldList<Light>& fields);

    Color GetColor() const { return _color; }
    void SetColor(Color color);
    float Intensity() const { return _intensity; }
    // Not finite or below 0: one error line, the value kept.
    void SetIntensity(float intensity);

    void OnEnable() override;
    void OnDisable() override;
    // The first enabled light of the current runtime, or null.
    static Light* Main();

private:
    Color _color = Color::White();
    float _intensity = 1;
};

}  // namespace engine
