#pragma once
// The base of the components that draw an object: its materials and its place in the 2D
// sorting (a named sorting layer, then the order inside it; higher draws later). Headless
// runs draw nothing but keep every value, so sorting and material code runs the same.
// The enabled switch hides the object without deactivating it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class Renderer : public Behaviour {
    ENGINE_CLASS(Renderer, Behaviour)

public:
    static void DeclareFields(FieldList<Renderer>& fields);

    // Empty entries stand for a missing material, as content may leave a slot unset.
    const std::vector<Ref<Material>>& SharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<Ref<Material>> materials) { _materials = std::move(materials); }
    // The first slot, or null when there is none.
    Material* SharedMaterial() const;
    void SetSharedMaterial(Material* material);

    const std::string& SortingLayerName() const { return _sortingLayerName; }
    void SetSortingLayerName(std::string name) { _sortingLayerName = std::move(name); }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

private:
    std::vector<Ref<Material>> _materials;
    std::string _sortingLayerName = "Default";
    int _sortingOrder = 0;
};

}  // namespace engine
