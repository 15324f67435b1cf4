/*
 * Puts the renderer in a shared list while it is enabled and hands that list out by reference.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/EnabledList.h"

namespace engine {

ENGINE_REGISTER(MeshRenderer);

void MeshRenderer::OnEnable() { EnabledList<MeshRenderer>::Add(this); }
void MeshRenderer::OnDisable() { EnabledList<MeshRenderer>::Remove(this); }
const std::vector<MeshRenderer*>& MeshRenderer::Enabled() { return EnabledList<MeshRenderer>::Of(); }

}  // namespace engine
