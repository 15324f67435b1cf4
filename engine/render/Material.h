#pragma once
// A surface look shared by every renderer that references it (an asset: one live instance per
// file for the run). Changing a shared material changes every object that uses it; Copy makes
// a private one. Copies are run-time objects owned by the runtime, never written to content.
#include "engine/content/Asset.h"
#include "engine/math/Color.h"

namespace engine {

class Material : public Asset {
    ENGINE_CLASS(Material, Asset)

public:
    static void DeclareFields(FieldList<Material>& fields);

    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }

    // A new material with this one's values, named after it + " (Instance)".
    Material* Copy() const;

private:
    Color _color = Color::White();
};

}  // namespace engine
