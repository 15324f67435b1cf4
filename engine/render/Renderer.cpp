/*
 * Lists the fields the renderer shares with its codec and handles the first material slot.
 */
#include "engine/render/Renderer.h"

#include "engine/core/FieldCodec.h"

namespace engine {

void Renderer::DeclareFields(FieldList<Renderer>& fields) {
    fields.Add("materials", &Renderer::_materials)
        .Add("sortingLayerName", &Renderer::_sortingLayerName)
        .Add("sortingOrder", &Renderer::_sortingOrder);
}

Material* Renderer::SharedMaterial() const { return _materials.empty() ? nullptr : _materials.front().Get(); }

void Renderer::SetSharedMaterial(Material* material) {
    // An empty list gains its first slot; otherwise only that slot changes and later ones stay.
    if (_materials.empty()) {
        _materials.emplace_back(material);
    } else {
        _materials.front() = material;
    }
}

}  // namespace engine
