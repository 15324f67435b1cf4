#pragma once
// Draws the object's mesh with its materials. The mesh itself is not modelled yet: only the
// renderer's materials and sorting exist.
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
    ENGINE_CLASS(MeshRenderer, Renderer)
};

}  // namespace engine
