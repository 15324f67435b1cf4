/*
 * Stores a surface's colours, named ints and texture, and looks them up by name. Two names lead to
 * dedicated fields and the others to maps, where a missing entry reads as a default without being
 * inserted.
 */
#include "engine/render/Material.h"

#include "engine/core/FieldCodec.h"

namespace engine {

ENGINE_REGISTER(Material);

void Material::DeclareFields(FieldList<Material>& fields) {
    fields.Add("color", &Material::_color).Add("shineColor", &Material::_shine).Add("mainTexture", &Material::_mainTexture);
}

Color Material::GetColor(const std::string& name) const {
    if (name == "_Color") return _color;
    if (name == "_SColor") return _shine;
    const auto found = _colors.find(name);
    return found == _colors.end() ? Color::Black() : found->second;
}

void Material::SetColor(const std::string& name, Color color) {
    // These names must match the ones GetColor tests first; an entry for either in the map would
    // never be read.
    if (name == "_Color") {
        _color = color;
    } else if (name == "_SColor") {
        _shine = color;
    } else {
        _colors[name] = color;
    }
}

int Material::GetInt(const std::string& name) const {
    const auto found = _ints.find(name);
    return found == _ints.end() ? 0 : found->second;
}

// Values are carried over one by one, so a member added to the class must be added here too.
Material* Material::Copy() const {
    auto* copy = CurrentObjects().Create<Material>();
    copy->SetName(GetName() + " (Instance)");
    copy->_color = _color;
    copy->_shine = _shine;
    copy->_colors = _colors;
    copy->_ints = _ints;
    copy->_mainTexture = _mainTexture;
    return copy;
}

}  // namespace engine
