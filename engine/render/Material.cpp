#include "engine/render/Material.h"

#include "engine/core/FieldCodec.h"

namespace engine {

ENGINE_REGISTER(Material);

void Material::DeclareFields(FieldList<Material>& fields) { fields.Add("color", &Material::_color); }

Material* Material::Copy() const {
    auto* copy = CurrentObjects().Create<Material>();
    copy->SetName(GetName() + " (Instance)");
    copy->_color = _color;
    return copy;
}

}  // namespace engine
