#pragma once
// The render back end of a runtime: what one frame asks to be drawn, in order. A frame is
// BeginFrame, then views (a camera over the world, or a canvas over what is drawn already),
// each followed by its draws, then EndFrame. Views are drawn in the order they are begun (the
// world's cameras first, then the canvases in sorting order); inside a view draws keep their
// order (the interface's hierarchy order), except that a back end may batch opaque meshes.
// These calls check the order and the values and refuse what a back end could not draw (a draw
// outside a frame or before its first view, a non-finite matrix, corner or colour, a value
// outside its enumeration), with one error line per frame, so implementations see only sound
// calls. Current() is the runtime's back end: the headless recorder unless the executable
// chose another with Use() before the first frame. Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/FogMode.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/media/Sprite.h"
#include "engine/render/RenderMatrix.h"
#include "engine/render/TextAnchor.h"
#include "engine/window/FrameInfo.h"

namespace engine {

class Mesh;

// The shapes content draws; each spans one unit around its origin, as the editor's do.
enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Plane };

enum class ViewClear { Nothing, Depth, ColorAndDepth };

// The light a camera's meshes receive: one directional light, the ambient colour and the fog
// of the render settings. Interface views are unlit.
struct ViewLighting {
    bool lit = false;
    Vector3 lightDirection{0, 0, 1};  // world space, the way the light travels
    Color lightColor = Color::Black();  // black: no directional light
    Color ambient = Color::White();
    bool fog = false;
    Color fogColor = Color::Black();
    FogMode fogMode = FogMode::Linear;
    float fogDensity = 0;
    float fogStart = 0;
    float fogEnd = 1;
};

// A camera, or a canvas: everything drawn until the next view goes through it. An overlay
// canvas is a view whose projection maps screen pixels (origin bottom-left, y up) to the frame.
struct RenderView {
    RenderMatrix view;  // world space to the camera's (left-handed, +Z forward)
    // The camera's space to clip space: after the divide by w (= the distance along +Z), x, y
    // and z lie in -1..1 inside the view volume, z = -1 on the near plane.
    RenderMatrix projection;
    ViewClear clear = ViewClear::Depth;
    Color clearColor = Color::Black();
    ViewLighting lighting;
};

struct MeshDraw {
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    RenderMatrix world;  // the object's space to the world
    Color color = Color::White();
    Ref<Mesh> custom;      // when set (and alive), drawn instead of the primitive
    Color shine = Color::Black();  // the material's "_SColor": the highlight's colour
    Ref<Sprite> texture;   // the material's texture, tinted by the colour; empty: none
};

// A rectangle of the interface: a plain colour, or a sprite tinted by it.
struct QuadDraw {
    // Bottom-left, top-left, top-right, bottom-right, in the view's world space (as
    // RectTransform::GetWorldCorners gives them).
    std::array<Vector3, 4> corners;
    Color color = Color::White();  // the graphic's colour with the canvas groups' alpha
    Ref<Sprite> sprite;            // empty: the plain colour
    Rect uv{0, 0, 1, 1};           // the part of the sprite shown (a filled image shows less)
};

struct TextDraw {
    std::array<Vector3, 4> corners;  // the text's rectangle, as for QuadDraw
    std::string text;                // shown as it stands: no markup
    int fontSize = 14;               // pixels, at least 1
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // break lines at the rectangle's width
    // The rectangle's own width and height, the units of the font size and the wrapping width;
    // zero: the corners' lengths.
    Vector2 size;
};

struct LineDraw {
    Vector3 start;
    Vector3 end;
    Color color = Color::White();
};

// The pixels of a finished frame, rows from the top, 4 bytes (RGBA) a pixel.
struct FramePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    static RenderBackend& Current();
    // Null goes back to the headless recorder.
    static void Use(std::unique_ptr<RenderBackend> backend);

    // A frame still open is ended first, with an error line.
    void BeginFrame(FrameInfo frame);
    void BeginView(const RenderView& view);
    void DrawMesh(const MeshDraw& draw);
    void DrawQuad(const QuadDraw& quad);
    void DrawText(const TextDraw& text);
    void DrawLine(const LineDraw& line);
    void EndFrame();
    bool InFrame() const { return _inFrame; }
    // The last finished frame's pixels; false with `out` emptied when there are none (before
    // the first frame, or a back end that draws nothing).
    bool ReadPixels(FramePixels& out);

protected:
    virtual void OnBeginFrame(FrameInfo frame) = 0;
    virtual void OnBeginView(const RenderView& view) = 0;
    virtual void OnDrawMesh(const MeshDraw& draw) = 0;
    virtual void OnDrawQuad(const QuadDraw& quad) = 0;
    virtual void OnDrawText(const TextDraw& text) = 0;
    virtual void OnDrawLine(const LineDraw& line) = 0;
    virtual void OnEndFrame() = 0;
    virtual bool OnReadPixels(FramePixels& out) = 0;

private:
    // A draw may go on: a frame and a view are open. Else the call is refused.
    bool CanDraw(const char* call);
    // Logs the refusal, the first of the frame only.
    void Refuse(const std::string& reason);

    bool _inFrame = false;
    bool _hasView = false;
    bool _refusedThisFrame = false;
};

}  // namespace engine
