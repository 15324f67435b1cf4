#pragma once
// Draws the mesh of the object's MeshFilter (none: nothing is drawn) with its first material's
// colour, shine and texture (no material: plain white). The enabled renderers are listed for
// the frame drawer, in the order they were enabled.
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
    ENGINE_CLASS(MeshRenderer, Renderer)

public:
    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<MeshRenderer*>& Enabled();
};

}  // namespace engine
