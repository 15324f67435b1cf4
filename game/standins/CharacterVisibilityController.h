#pragma once
// Stand-in for the fighter's visibility controller: switches the renderers under its object,
// keeps the shine flag, and puts a material on its shining renderers.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Renderer.h"

class CharacterVisibilityController : public engine::Behaviour {
    ENGINE_CLASS(CharacterVisibilityController, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<CharacterVisibilityController>& fields);

    void SwitchVisualActivity(bool isActive);
    bool IsVisible() const { return _isVisible; }
    void SwitchShine(bool isShining) { _isShining = isShining; }
    bool IsShining() const { return _isShining; }
    void SetShineMaterial(engine::Material* material);

private:
    std::vector<engine::Ref<engine::Renderer>> _shiningRenderers;
    bool _isVisible = true;
    bool _isShining = false;
};
