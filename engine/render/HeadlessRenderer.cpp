#include "engine/render/HeadlessRenderer.h"

namespace engine {

HeadlessRenderer* HeadlessRenderer::Active() { return dynamic_cast<HeadlessRenderer*>(&RenderBackend::Current()); }

void HeadlessRenderer::OnBeginFrame(FrameInfo frame) {
    _building.clear();
    _buildingInfo = frame;
}

void HeadlessRenderer::OnEndFrame() {
    // Swapped, not copied: both lists keep their storage from frame to frame.
    _last.swap(_building);
    _building.clear();
    _lastInfo = _buildingInfo;
    ++_framesEnded;
}

}  // namespace engine
