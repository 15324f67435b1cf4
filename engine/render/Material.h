#pragma once
// A surface look shared by every renderer that references it (an asset: one live instance per
// file for the run). Changing a shared material changes every object that uses it; Copy makes
// a private one. Copies are run-time objects owned by the runtime, never written to content.
// Besides the main colour ("_Color") a material keeps named colours ("_SColor", the shine) and
// named int properties ("_StencilComp"), and an optional texture (a sprite's image).
#include <map>
#include <string>

#include "engine/content/Asset.h"
#include "engine/math/Color.h"
#include "engine/core/MathJson.h"
#include "engine/media/Sprite.h"

namespace engine {

class Material : public Asset {
    ENGINE_CLASS(Material, Asset)

public:
    static void DeclareFields(FieldList<Material>& fields);

    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // "_Color" is the main colour; any other name not set reads as black.
    Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, Color color);
    // Not set: 0.
    int GetInt(const std::string& name) const;
    void SetInt(const std::string& name, int value) { _ints[name] = value; }
    Sprite* MainTexture() const { return _mainTexture.Get(); }
    void SetMainTexture(Sprite* texture) { _mainTexture = texture; }

    // A new material with this one's values, named after it + " (Instance)".
    Material* Copy() const;

private:
    Color _color = Color::White();
    Color _shine = Color::Black();  // "_SColor"
    std::map<std::string, Color> _colors;  // other named colours
    std::map<std::string, int> _ints;
    Ref<Sprite> _mainTexture;
};

}  // namespace engine
