#pragma once
// The desktop render back end: OpenGL 3.3 core through libepoxy (the only place GL is named).
// It needs the window's GL context current on the main thread when it is made and while it
// draws. A frame is kept as it is submitted and drawn at EndFrame into an off-screen target the
// size of the frame, then copied to the window, so the last frame can be read back after the
// window has swapped. Within a camera view opaque meshes are drawn first, one instanced draw per
// mesh and texture, then see-through ones in order, then the debug lines; interface rectangles
// and texts keep their order, neighbouring rectangles with the same texture drawn as one.
// Camera views are lit (one directional light, ambient, a highlight by the material's shine)
// and fogged as their lighting says. Sprite images are read once from the content folder
// (a bad file: one error line, drawn as plain colour); texts are rasterised with the font given
// (none: texts are not drawn) and kept while they are drawn every frame.
#include <filesystem>
#include <memory>

#include "engine/render/RenderBackend.h"

namespace engine {

class FontRaster;

class GlRenderer final : public RenderBackend {
public:
    // Null with one error line when the context is not OpenGL 3.3 core or better, or the
    // shaders can't be built.
    static std::unique_ptr<GlRenderer> Create(std::filesystem::path contentDir, std::unique_ptr<FontRaster> font);
    ~GlRenderer() override;

    // GL draw calls of the last finished frame (clears and copies not counted).
    int LastFrameDrawCalls() const;

protected:
    void OnBeginFrame(FrameInfo frame) override;
    void OnBeginView(const RenderView& view) override;
    void OnDrawMesh(const MeshDraw& draw) override;
    void OnDrawQuad(const QuadDraw& quad) override;
    void OnDrawText(const TextDraw& text) override;
    void OnDrawLine(const LineDraw& line) override;
    void OnEndFrame() override;
    bool OnReadPixels(FramePixels& out) override;

private:
    struct Impl;
    explicit GlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
