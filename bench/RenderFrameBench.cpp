// The CPU cost of building and submitting one drawn frame of a level: 10 fighter-like figures
// of 11 primitive parts each (capsule limbs, a sphere head, a box torso, parented under the
// figure's root as a ragdoll is), a few see-through effect spheres, the floor, a light with fog,
// and a full-screen interface canvas of 40 images, a filled bar and 6 texts. Goals: at most
// 1 ms per frame and at most 100 draw calls.
// BM_RenderFrameBuild sends the frame to the headless recorder: the scene walk alone.
// BM_RenderFrameGl sends it to the OpenGL renderer in a window (under Xvfb: Mesa's software GL),
// counting the GL calls made and not waiting for the pixels; it is skipped without a display.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/FontRaster.h"
#include "engine/drawing/FrameDrawer.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/SdlWindow.h"

namespace {

using engine::Color;
using engine::PrimitiveMesh;
using engine::Vector3;

class LevelFrame {
public:
    LevelFrame() : _runtime(engine::RuntimeOptions{.clock = _clock, .screenWidth = 540, .screenHeight = 960}) {}

    // Made after the back ends are chosen, as the game does.
    void Build() {
        auto* camera = engine::GameObject::Create("LevelCamera")->AddComponent<engine::Camera>();
        camera->GetTransform().SetPosition({0, 6, -14});
        camera->GetTransform().SetRotation(engine::Quaternion::Euler(20, 0, 0));
        engine::GameObject::Create("Sun")->AddComponent<engine::Light>()->GetTransform().SetRotation(engine::Quaternion::Euler(50, 30, 0));
        engine::RenderSettings& settings = engine::CurrentRenderSettings();
        settings.SetFog(true);
        settings.SetFogMode(engine::FogMode::Linear);
        settings.SetFogEndDistance(80);

        Part(nullptr, PrimitiveMesh::Plane, {0, 0, 0}, {4, 1, 4}, Material(Color(0.4f, 0.4f, 0.45f, 1)));
        engine::Material* skins[3] = {Material(Color(0.9f, 0.3f, 0.2f, 1)), Material(Color(0.2f, 0.5f, 0.9f, 1)),
                                      Material(Color(0.9f, 0.8f, 0.6f, 1))};
        for (int f = 0; f < 10; ++f) Figure({static_cast<float>(f % 5) * 3 - 6, 0, static_cast<float>(f / 5) * 4}, skins[f % 2], skins[2]);
        engine::Material* glow = Material(Color(1, 0.8f, 0.2f, 0.5f));
        for (int e = 0; e < 4; ++e) Part(nullptr, PrimitiveMesh::Sphere, {static_cast<float>(e) * 2 - 3, 2, 1}, {0.6f, 0.6f, 0.6f}, glow);

        auto* canvas = engine::GameObject::Create("Canvas", engine::RectTransform::StaticClass());
        canvas->AddComponent<engine::Canvas>();
        for (int i = 0; i < 40; ++i) Element(canvas, static_cast<float>(i % 8) * 65 + 10, static_cast<float>(i / 8) * 60 + 600, 60, 50)->AddComponent<engine::Image>();
        auto* bar = Element(canvas, 20, 900, 500, 30)->AddComponent<engine::Image>();
        bar->SetType(engine::ImageType::Filled);
        bar->SetFillAmount(0.6f);
        for (int i = 0; i < 6; ++i) {
            auto* text = Element(canvas, 20, static_cast<float>(i) * 40 + 20, 500, 36)->AddComponent<engine::Text>();
            text->SetText(i == 0 ? "Level 12" : "Score 1234");
            text->SetFontSize(28);
        }
        Frame();
    }

    void Frame() {
        _clock->Advance(0.02);
        _runtime.RunFrame();
    }

private:
    engine::Material* Material(Color color) {
        auto* material = engine::CurrentObjects().Create<engine::Material>();
        material->SetColor(color);
        return material;
    }
    engine::GameObject* Part(engine::GameObject* parent, PrimitiveMesh shape, Vector3 position, Vector3 scale, engine::Material* material) {
        auto* part = engine::GameObject::Create("Part");
        if (parent != nullptr) part->GetTransform().SetParent(&parent->GetTransform(), false);
        part->GetTransform().SetLocalPosition(position);
        part->GetTransform().SetLocalScale(scale);
        part->AddComponent<engine::MeshFilter>()->SetPrimitive(shape);
        part->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        return part;
    }
    void Figure(Vector3 at, engine::Material* body, engine::Material* skin) {
        auto* root = engine::GameObject::Create("Fighter");
        root->GetTransform().SetPosition(at);
        auto* hips = Part(root, PrimitiveMesh::Box, {0, 1, 0}, {0.5f, 0.3f, 0.3f}, body);
        Part(hips, PrimitiveMesh::Box, {0, 0.5f, 0}, {0.6f, 0.6f, 0.35f}, body);      // torso
        Part(hips, PrimitiveMesh::Sphere, {0, 1.1f, 0}, {0.4f, 0.4f, 0.4f}, skin);    // head
        for (float side : {-1.0f, 1.0f}) {
            Part(hips, PrimitiveMesh::Capsule, {side * 0.45f, 0.55f, 0}, {0.15f, 0.2f, 0.15f}, body);  // upper arm
            Part(hips, PrimitiveMesh::Capsule, {side * 0.45f, 0.15f, 0}, {0.12f, 0.2f, 0.12f}, skin);  // forearm
            Part(hips, PrimitiveMesh::Capsule, {side * 0.15f, -0.35f, 0}, {0.18f, 0.25f, 0.18f}, body); // thigh
            Part(hips, PrimitiveMesh::Capsule, {side * 0.15f, -0.8f, 0}, {0.15f, 0.25f, 0.15f}, body);  // shin
        }
    }
    static engine::GameObject* Element(engine::GameObject* parent, float x, float y, float w, float h) {
        auto* object = engine::GameObject::Create("Element", engine::RectTransform::StaticClass());
        object->GetTransform().SetParent(&parent->GetTransform(), false);
        auto* rect = engine::RectTransform::Of(&object->GetTransform());
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta({w, h});
        rect->SetAnchoredPosition({x, y});
        return object;
    }

    std::shared_ptr<engine::ManualClock> _clock = std::make_shared<engine::ManualClock>();
    engine::Runtime _runtime;
};

void BM_RenderFrameBuild(benchmark::State& state) {
    LevelFrame level;
    level.Build();
    for (auto _ : state) engine::DrawFrame();
}
BENCHMARK(BM_RenderFrameBuild)->Unit(benchmark::kMicrosecond);

void BM_RenderFrameGl(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        state.SkipWithError("no display (run under xvfb-run for the OpenGL figures)");
        return;
    }
    LevelFrame level;
    engine::WindowSettings settings;
    settings.logicalSize = {540, 960};
    auto window = engine::SdlWindow::Open(settings);
    auto renderer = window ? engine::GlRenderer::Create(GAME_CONTENT_DIR, engine::FontRaster::Open(engine::FontRaster::DefaultFontPath())) : nullptr;
    if (!renderer) {
        state.SkipWithError("no OpenGL 3.3 window");
        return;
    }
    engine::GlRenderer* gl = renderer.get();
    engine::WindowBackend::Use(std::move(window));
    engine::RenderBackend::Use(std::move(renderer));
    level.Build();
    for (auto _ : state) engine::DrawFrame();
    state.counters["draw_calls"] = gl->LastFrameDrawCalls();
    engine::RenderBackend::Use(nullptr);
    engine::WindowBackend::Use(nullptr);
}
BENCHMARK(BM_RenderFrameGl)->Unit(benchmark::kMicrosecond);

}  // namespace
