/*
 * Turns the state of cameras, renderers and canvases into backend calls once per frame.
 * StartDrawingFrames hooks DrawFrame into the runtime; DrawFrame clears the whole frame, lets
 * DrawWorld submit meshes and debug lines for each camera, then lets DrawInterface paint the
 * canvases after them. Draw calls name no view, so they belong to the latest BeginView.
 * CanvasPainter walks the transforms below a canvas, passing the group alpha down, and relies on
 * submission order to put later elements on top.
 */
#include "engine/drawing/FrameDrawer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/WindowBackend.h"

namespace engine {
namespace {

struct DrawingStarted {
    bool started = false;
};

constexpr int DefaultLayer = 0;

// Without a main light, direction and colour keep ViewLighting's defaults, while ambient and fog
// still apply. Intensity is multiplied into the colour without a clamp: (1, 0.5, 0) at intensity 2
// gives (2, 1, 0).
ViewLighting SceneLighting() {
    ViewLighting lighting;
    lighting.lit = true;
    const RenderSettings& settings = CurrentRenderSettings();
    lighting.ambient = settings.AmbientLight();
    if (const Light* light = Light::Main()) {
        lighting.lightDirection = light->GetTransform().Forward();
        const Color c = light->GetColor();
        const float i = light->Intensity();
        lighting.lightColor = Color(c.r * i, c.g * i, c.b * i, 1);
    }
    lighting.fog = settings.Fog();
    lighting.fogColor = settings.FogColor();
    lighting.fogMode = settings.FogMode();
    lighting.fogDensity = settings.FogDensity();
    lighting.fogStart = settings.FogStartDistance();
    lighting.fogEnd = settings.FogEndDistance();
    return lighting;
}

RenderView CameraView(const Camera& camera, const ViewLighting& lighting) {
    RenderView view;
    view.view = camera.WorldToCameraMatrix();
    view.projection = camera.ProjectionMatrix();
    view.lighting = lighting;
    switch (camera.ClearFlags()) {
        case CameraClearFlags::Skybox: {
            const Material* sky = CurrentRenderSettings().Skybox();
            view.clear = ViewClear::ColorAndDepth;
            // The sky is a flat clear in its material's colour; without a skybox the camera's
            // background is used.
            view.clearColor = sky != nullptr ? sky->GetColor() : camera.BackgroundColor();
            break;
        }
        case CameraClearFlags::SolidColor:
            view.clear = ViewClear::ColorAndDepth;
            view.clearColor = camera.BackgroundColor();
            break;
        case CameraClearFlags::Depth: view.clear = ViewClear::Depth; break;
        case CameraClearFlags::Nothing: view.clear = ViewClear::Nothing; break;
    }
    return view;
}

void DrawWorld(RenderBackend& backend) {
    std::vector<Camera*> cameras = Camera::Enabled();
    // Lower depth is drawn first, so later cameras go over earlier ones; the stable sort keeps
    // equal depths in their listed order.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    if (cameras.empty()) return;
    const ViewLighting lighting = SceneLighting();
    const auto& lines = CurrentDebugDraw().Lines();
    // Renderers' sorting orders set the order of what is not batched (see-through meshes).
    std::vector<MeshRenderer*> renderers = MeshRenderer::Enabled();
    std::stable_sort(renderers.begin(), renderers.end(), [](const MeshRenderer* a, const MeshRenderer* b) { return a->SortingOrder() < b->SortingOrder(); });
    for (const Camera* camera : cameras) {
        backend.BeginView(CameraView(*camera, lighting));
        for (const MeshRenderer* renderer : renderers) {
            const GameObject& object = *renderer->GetGameObject();
            if (!camera->DrawsLayer(object.GetLayer())) continue;
            const auto* filter = object.GetComponent<MeshFilter>();
            if (filter == nullptr) continue;
            MeshDraw draw;
            draw.mesh = filter->Primitive();
            draw.custom = filter->SharedMesh();
            const Transform& transform = renderer->GetTransform();
            draw.world = RenderMatrix::TRS(transform.GetPosition(), transform.GetRotation(), transform.GetLossyScale());
            if (const Material* material = renderer->SharedMaterial()) {
                draw.color = material->GetColor();
                draw.shine = material->GetColor("_SColor");
                draw.texture = material->MainTexture();
            }
            backend.DrawMesh(draw);
        }
        // Debug lines carry no layer, so they are treated as being on layer 0: a camera that
        // leaves it out shows none.
        if (camera->DrawsLayer(DefaultLayer))
            for (const DebugLine& line : lines) backend.DrawLine({line.start, line.end, line.color});
    }
}

// Screen pixels (origin bottom-left, y up) to the whole frame.
RenderView ScreenView() {
    const ApplicationState& app = Runtime::Current().App();
    RenderView view;
    view.clear = ViewClear::Nothing;
    // At least 1, so a window of size zero does not cause a division by zero.
    const float w = std::max(app.screenWidth, 1.0f), h = std::max(app.screenHeight, 1.0f);
    // At width 800, x = 0 lands at -1, x = 400 at 0 and x = 800 at 1: the scale is 2 / 800, and
    // elements 12 and 13 hold the shift by -1.
    view.projection.m = {2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
    // Interface depth does not matter: everything stays inside the clip volume.
    view.projection.m[10] = 0;
    return view;
}

class CanvasPainter {
public:
    explicit CanvasPainter(RenderBackend& backend) : _backend(backend) {}

    void Paint(Canvas& canvas) {
        // A disabled canvas above hides this one too.
        for (const Transform* at = canvas.GetTransform().GetParent(); at != nullptr; at = at->GetParent())
            if (const Canvas* above = at->GetGameObject()->GetComponent<Canvas>(); above != nullptr && !above->GetEnabled()) return;
        // A nested canvas takes render mode and camera from its root. The search goes on from the
        // parent so that it moves past the current canvas; a canvas that is not a root must
        // therefore have a parent.
        const Canvas* root = &canvas;
        while (!root->IsRootCanvas()) root = Canvas::Find(*root->GetTransform().GetParent()->GetGameObject());
        if (root->GetRenderMode() == RenderMode::WorldSpace) {
            const Camera* camera = root->WorldCamera();
            if (camera == nullptr) return;
            RenderView view = CameraView(*camera, ViewLighting{});
            view.clear = ViewClear::Nothing;
            _backend.BeginView(view);
        } else {
            _backend.BeginView(ScreenView());
        }
        const Transform* parent = canvas.GetTransform().GetParent();
        // Taken from the parent, because Walk multiplies in the canvas object's own group;
        // starting at the canvas would count that group twice.
        const float alpha = parent != nullptr ? CanvasGroup::CombinedAlpha(*parent->GetGameObject()) : 1.0f;
        Walk(canvas.GetTransform(), alpha, true);
    }

private:
    // Alpha is passed by value, so a group affects its own object and those below it but not
    // siblings: 0.5 under 0.8 gives 0.4. isSortRoot is true only for the canvas being painted;
    // another canvas that overrides sorting ends the branch, as it is painted in its own turn.
    // Parents draw before children, and children in sibling order. The recursion takes one call
    // per level, which Transform::MaxDepth bounds.
    void Walk(const Transform& transform, float alpha, bool isSortRoot) {
        const GameObject& object = *transform.GetGameObject();
        if (!object.ActiveInHierarchy()) return;
        const auto& components = object.Components();
        // Slot 0 is the Transform. This loop finishes before any drawing, since a Canvas or
        // CanvasGroup may come after the graphic it affects in the component list.
        for (std::size_t i = 1; i < components.size(); ++i) {
            const Component* component = components[i];
            if (!component->IsAlive()) continue;
            if (const auto* canvas = dynamic_cast<const Canvas*>(component)) {
                if (!canvas->GetEnabled() || (!isSortRoot && canvas->OverrideSorting())) return;
            } else if (const auto* group = dynamic_cast<const CanvasGroup*>(component)) {
                if (group->GetEnabled()) alpha *= group->Alpha();
            }
        }
        const auto* rect = RectTransform::Of(&transform);
        if (rect != nullptr)
            for (std::size_t i = 1; i < components.size(); ++i)
                if (const auto* graphic = dynamic_cast<const Graphic*>(components[i]); graphic != nullptr && components[i]->IsAlive() && graphic->GetEnabled())
                    Draw(*graphic, *rect, alpha);
        for (const Transform* child : transform.Children()) Walk(*child, alpha, false);
    }

    void Draw(const Graphic& graphic, const RectTransform& rect, float alpha) {
        Vector3 corners[4];
        rect.GetWorldCorners(corners);
        Color color = graphic.GetColor();
        color.a *= alpha;
        if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
            QuadDraw quad;
            std::copy(std::begin(corners), std::end(corners), quad.corners.begin());
            quad.color = color;
            quad.sprite = image->GetSprite();
            if (image->Type() == ImageType::Filled) {
                const float fill = image->FillAmount();
                if (fill <= 0) return;
                // Moves the edge of corners 2 and 3 towards corners 1 and 0: at fill 0.25 a quad
                // from x = 100 to 300 ends at 150. The uv width shrinks to 0.25 as well, so the
                // sprite is cropped, not squeezed.
                quad.corners[2] = corners[1] + (corners[2] - corners[1]) * fill;
                quad.corners[3] = corners[0] + (corners[3] - corners[0]) * fill;
                quad.uv = Rect(0, 0, fill, 1);
            }
            _backend.DrawQuad(quad);
        } else if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
            if (text->GetText().empty()) return;
            TextDraw draw;
            std::copy(std::begin(corners), std::end(corners), draw.corners.begin());
            draw.size = rect.GetRect().Size();
            draw.text = text->GetText();
            draw.fontSize = text->FontSize();
            draw.color = color;
            draw.alignment = text->Alignment();
            draw.wrap = text->Wrap();
            _backend.DrawText(draw);
        }
    }

    RenderBackend& _backend;
};

void DrawInterface(RenderBackend& backend) {
    if (Canvas::EnabledCanvases().empty()) return;
    // Comes before painting so that the corners read in Draw reflect the updated layout.
    Canvas::ForceUpdateCanvases();
    std::vector<Canvas*> canvases = EventSystem::SortedCanvasesTopmostFirst();
    CanvasPainter painter(backend);
    // Walked backwards, so the topmost canvas is painted last and covers the others.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) painter.Paint(**it);
}

}  // namespace

void DrawFrame() {
    RenderBackend& backend = RenderBackend::Current();
    backend.BeginFrame(WindowBackend::Current().FrameSize());
    // Nothing of the last frame shows where no camera clears: the first view clears it black.
    RenderView base = ScreenView();
    base.clear = ViewClear::ColorAndDepth;
    base.clearColor = Color::Black();
    backend.BeginView(base);
    DrawWorld(backend);
    DrawInterface(backend);
    backend.EndFrame();
}

void StartDrawingFrames() {
    Runtime& runtime = Runtime::Current();
    // The flag is kept with the runtime, so a second call on the same runtime returns early; a
    // second hook would draw each frame twice.
    auto& state = runtime.Service<DrawingStarted>();
    if (state.started) return;
    state.started = true;
    // The debug lines' clean-up runs in its slot at the rebuild place before this hook, so
    // lines of duration 0 drawn this frame are still there.
    runtime.AddFrameHook(FrameHook::Rebuild, [] { DrawFrame(); });
}

}  // namespace engine
