/*
 * Guards the way into a render back end: each public call checks the order and the values, then
 * passes on to the matching On... hook. Two flags carry the state, one for an open frame and one
 * for an accepted view, and draws need both. A third flag limits refusals to one log line until a
 * frame begins or ends. The back end in use is held in a slot of the current runtime.
 */
#include "engine/render/RenderBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/core/BackendSlot.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/HeadlessRenderer.h"

namespace engine {
namespace {

using Slot = BackendSlot<RenderBackend, HeadlessRenderer>;

bool Finite(Color c) { return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a); }
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const std::array<Vector3, 4>& corners) {
    for (const Vector3& corner : corners)
        if (!Finite(corner)) return false;
    return true;
}
// The numbers are checked even when lit or fog is off, so a bad fog value refuses a view that
// shows no fog.
bool Finite(const ViewLighting& l) {
    return Finite(l.lightDirection) && Finite(l.lightColor) && Finite(l.ambient) && Finite(l.fogColor) &&
           std::isfinite(l.fogDensity) && std::isfinite(l.fogStart) && std::isfinite(l.fogEnd);
}
bool Finite(const Rect& r) { return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height); }

}  // namespace

RenderBackend& RenderBackend::Current() { return Runtime::Current().Service<Slot>().Get(); }

void RenderBackend::Use(std::unique_ptr<RenderBackend> backend) { Runtime::Current().Service<Slot>().Use(std::move(backend)); }

// Refusals share one flag, so a broken call repeated for thousands of draws logs once. Only the
// first reason is shown; later ones may differ.
void RenderBackend::Refuse(const std::string& reason) {
    if (_refusedThisFrame) return;
    _refusedThisFrame = true;
    LogError("Render: " + reason + " (further refusals this frame are not logged)");
}

// Frame mistakes are logged directly instead of through Refuse, so they show even when the frame's
// one refusal line is spent.
void RenderBackend::BeginFrame(FrameInfo frame) {
    if (_inFrame) {
        LogError("Render: a frame began while the last one was open; that one is ended first");
        // Goes through the public EndFrame, so the implementation sees OnEndFrame before the next
        // OnBeginFrame.
        EndFrame();
    }
    // A bad size is raised rather than refused, so the frame still opens and its views and draws
    // still work: 0 x 720 becomes 1 x 720.
    if (frame.width < 1 || frame.height < 1) {
        LogError("Render: a frame of " + std::to_string(frame.width) + " x " + std::to_string(frame.height) +
                 " pixels is drawn as at least 1 x 1");
        frame.width = std::max(frame.width, 1);
        frame.height = std::max(frame.height, 1);
    }
    _inFrame = true;
    _hasView = false;
    _refusedThisFrame = false;
    OnBeginFrame(frame);
}

void RenderBackend::BeginView(const RenderView& view) {
    if (!_inFrame) return Refuse("a view began outside a frame; it is ignored");
    // Until a sound view begins, draws have nowhere to go: not into the view before this one.
    _hasView = false;
    if (!view.view.IsFinite() || !view.projection.IsFinite() || !Finite(view.clearColor) ||
        !Finite(view.lighting))
        return Refuse("a view with a value that is not a finite number is ignored, with its draws");
    // Compared value by value, so a mode added to ViewClear is refused until it is listed here.
    if (view.clear != ViewClear::Nothing && view.clear != ViewClear::Depth && view.clear != ViewClear::ColorAndDepth)
        return Refuse("a view with an unknown clear mode is ignored, with its draws");
    if (view.lighting.fogMode < FogMode::Linear || view.lighting.fogMode > FogMode::ExponentialSquared)
        return Refuse("a view with an unknown fog mode is ignored, with its draws");
    // Set only once all checks have passed. After a refused view its draws fail in CanDraw,
    // silently, because the view's refusal has already used the frame's log line.
    _hasView = true;
    OnBeginView(view);
}

// Every draw asks this before looking at its own values, so a misplaced draw is reported as
// misplaced even if its values are bad too. The call's name only goes into the message.
bool RenderBackend::CanDraw(const char* call) {
    if (!_inFrame) {
        Refuse(std::string(call) + " outside a frame is ignored");
        return false;
    }
    if (!_hasView) {
        Refuse(std::string(call) + " before the frame's first view (or after a refused view) is ignored");
        return false;
    }
    return true;
}

void RenderBackend::DrawMesh(const MeshDraw& draw) {
    if (!CanDraw("DrawMesh")) return;
    if (!draw.world.IsFinite() || !Finite(draw.color) || !Finite(draw.shine)) return Refuse("a mesh with a value that is not a finite number is ignored");
    // The shape must be valid even when a custom mesh is set, as this test does not look at
    // custom.
    if (draw.mesh < PrimitiveMesh::Box || draw.mesh > PrimitiveMesh::Plane) return Refuse("a mesh of an unknown shape is ignored");
    OnDrawMesh(draw);
}

void RenderBackend::DrawQuad(const QuadDraw& quad) {
    if (!CanDraw("DrawQuad")) return;
    if (!Finite(quad.corners) || !Finite(quad.color) || !Finite(quad.uv))
        return Refuse("an interface rectangle with a value that is not a finite number is ignored");
    OnDrawQuad(quad);
}

void RenderBackend::DrawText(const TextDraw& text) {
    if (!CanDraw("DrawText")) return;
    if (!Finite(text.corners) || !Finite(text.color) || !std::isfinite(text.size.x) || !std::isfinite(text.size.y))
        return Refuse("a text with a value that is not a finite number is ignored");
    if (text.fontSize < 1) return Refuse("a text of font size " + std::to_string(text.fontSize) + " is ignored");
    // The range test relies on UpperLeft and LowerRight being the first and last enumerators.
    if (text.alignment < TextAnchor::UpperLeft || text.alignment > TextAnchor::LowerRight)
        return Refuse("a text with an unknown alignment is ignored");
    OnDrawText(text);
}

void RenderBackend::DrawLine(const LineDraw& line) {
    if (!CanDraw("DrawLine")) return;
    if (!Finite(line.start) || !Finite(line.end) || !Finite(line.color))
        return Refuse("a line with a value that is not a finite number is ignored");
    OnDrawLine(line);
}

void RenderBackend::EndFrame() {
    if (!_inFrame) {
        LogError("Render: EndFrame without an open frame is ignored");
        return;
    }
    // Cleared before the hook runs, so InFrame is already false inside OnEndFrame.
    _inFrame = false;
    _hasView = false;
    _refusedThisFrame = false;  // calls between frames get their own line
    OnEndFrame();
}

// The implementation's answer is checked before the caller gets it. Having no pixels is an
// ordinary result and logs nothing here, while a buffer that does not fit its size is an error.
bool RenderBackend::ReadPixels(FramePixels& out) {
    out = FramePixels{};
    if (!OnReadPixels(out)) {
        // Emptied again, since the hook may have filled part of it before failing.
        out = FramePixels{};
        return false;
    }
    // A 2 x 2 frame must come with exactly 16 bytes. The sides are widened before multiplying so
    // that the product is not computed in int.
    if (out.width > 0 && out.height > 0 &&
        out.rgba.size() == static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4)
        return true;
    LogError("Render: the read-back of the last frame gave " + std::to_string(out.rgba.size()) + " bytes for " +
             std::to_string(out.width) + " x " + std::to_string(out.height) + " pixels; no pixels are given");
    out = FramePixels{};
    return false;
}

}  // namespace engine
