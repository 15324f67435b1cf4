// What one drawn frame asks of the render back end, read from the headless recorder: cameras
// by depth with their layers, renderers by sorting order, the scene's light and fog, canvases in sorting order with their
// elements in hierarchy order, fills, group alpha and texts.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/drawing/FrameDrawer.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using namespace engine;

// Fixture for tests that build a scene with the Make helpers, call Frame() and then read the
// recorded commands through Recorder(). The helpers return plain pointers for further setup, and
// the tests never delete them.
class FrameDrawerTest : public RuntimeFixture {
protected:
    // Drawing is switched on in the constructor, so it is already running when a test makes its
    // first object.
    FrameDrawerTest() { StartDrawingFrames(); }

    // The default mask of -1 has each bit set, so such a camera sees each layer; a mask of 1 << 5
    // sees layer 5 alone.
    Camera* MakeCamera(const char* name, float depth, CameraClearFlags flags, int mask = -1) {
        auto* camera = GameObject::Create(name)->AddComponent<Camera>();
        camera->SetDepth(depth);
        camera->SetClearFlags(flags);
        camera->SetCullingMask(mask);
        return camera;
    }
    // Each mesh gets a material of its own, so the colour given to one can't show up on another.
    MeshRenderer* MakeMesh(PrimitiveMesh shape, int layer, Color color) {
        auto* object = GameObject::Create("Mesh");
        object->SetLayer(layer);
        object->AddComponent<MeshFilter>()->SetPrimitive(shape);
        auto* renderer = object->AddComponent<MeshRenderer>();
        auto* material = CurrentObjects().Create<Material>();
        material->SetColor(color);
        // This grey comes back as MeshDraw::shine, which the first test compares with the same
        // value.
        material->SetColor("_SColor", Color(0.5f, 0.5f, 0.5f, 1));
        renderer->SetSharedMaterial(material);
        return renderer;
    }
    GameObject* MakeCanvas(const char* name, int order) {
        auto* object = GameObject::Create(name, RectTransform::StaticClass());
        object->AddComponent<Canvas>()->SetSortingOrder(order);
        return object;
    }
    // Children are attached in the order of the calls, and that order is the hierarchy order the
    // canvas test expects to see drawn.
    template <class G>
    G* MakeGraphic(GameObject* parent, const char* name, Color color) {
        auto* object = GameObject::Create(name, RectTransform::StaticClass());
        object->GetTransform().SetParent(&parent->GetTransform(), false);
        auto* graphic = object->AddComponent<G>();
        graphic->SetColor(color);
        return graphic;
    }
    // Dereferences the active recorder directly, so a headless renderer must be active when this
    // is called.
    const HeadlessRenderer& Recorder() { return *HeadlessRenderer::Active(); }
};

TEST_F(FrameDrawerTest, CamerasDrawInDepthOrderWithTheirLayersLightAndClear) {
    // Front is made first but has the greater depth, so creation order alone would give the wrong
    // sequence. Its mask leaves out the sphere on layer 0 and keeps the capsule on layer 5.
    auto* front = MakeCamera("Front", 1, CameraClearFlags::Depth, 1 << 5);
    auto* back = MakeCamera("Back", -1, CameraClearFlags::SolidColor);
    back->SetBackgroundColor(Color(0.25f, 0.5f, 0.75f, 1));
    // Made before the sphere but given sorting order 2, so it has to be drawn after it.
    MakeMesh(PrimitiveMesh::Capsule, 5, Color::Green())->SetSortingOrder(2);
    MakeMesh(PrimitiveMesh::Sphere, 0, Color::Red());
    auto* sun = GameObject::Create("Sun");
    sun->GetTransform().SetRotation(Quaternion::Euler(90, 0, 0));
    // Intensity scales the red, green and blue of the light but not its alpha, hence the expected
    // (2, 2, 2, 1) below.
    sun->AddComponent<Light>()->SetIntensity(2);
    RenderSettings& settings = CurrentRenderSettings();
    settings.SetFog(true);
    settings.SetFogMode(FogMode::Exponential);
    settings.SetFogDensity(0.5f);
    CurrentDebugDraw().DrawLine({0, 0, 0}, {1, 1, 1}, Color::Blue(), 1);
    Frame();

    // The base view that clears the frame, then the cameras by depth.
    const auto& frame = Recorder().LastFrame();
    // The commands are flattened into words so that one comparison covers the order across views,
    // meshes and lines. Other kinds of command are skipped.
    std::vector<std::string> order;
    for (const RenderCommand& command : frame) {
        if (const auto* view = std::get_if<RenderView>(&command)) {
            order.push_back(view->clear == ViewClear::ColorAndDepth ? "clear" : view->clear == ViewClear::Depth ? "depth" : "keep");
        } else if (const auto* mesh = std::get_if<MeshDraw>(&command)) {
            order.push_back("mesh " + std::to_string(static_cast<int>(mesh->mesh)));
        } else if (std::holds_alternative<LineDraw>(command)) {
            order.push_back("line");
        }
    }
    // Base view, then Back's own clear with the sphere (1), the capsule (2) and the debug line,
    // then Front's depth clear with the capsule alone. The line is drawn once, not again for the
    // second camera.
    EXPECT_EQ(order, (std::vector<std::string>{"clear", "clear", "mesh 1", "mesh 2", "line", "depth", "mesh 2"}));
    const auto views = Recorder().LastFrameOf<RenderView>();
    // An ASSERT, because views[1] and views[2] are read next. Index 0 is the base view, so Back is
    // 1 and Front is 2.
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(views[1].clearColor, Color(0.25f, 0.5f, 0.75f, 1));
    EXPECT_EQ(views[1].view, back->WorldToCameraMatrix());
    EXPECT_EQ(views[2].projection, front->ProjectionMatrix());
    const ViewLighting& lighting = views[1].lighting;
    EXPECT_TRUE(lighting.lit);
    EXPECT_NEAR(lighting.lightDirection.y, -1, 1e-5f) << "pitched down 90 degrees, it shines downwards";
    EXPECT_EQ(lighting.lightColor, Color(2, 2, 2, 1));
    EXPECT_TRUE(lighting.fog);
    EXPECT_EQ(lighting.fogMode, FogMode::Exponential);
    EXPECT_EQ(lighting.fogDensity, 0.5f);
    const auto meshes = Recorder().LastFrameOf<MeshDraw>();
    EXPECT_EQ(meshes[0].color, Color::Red());
    EXPECT_EQ(meshes[0].shine, Color(0.5f, 0.5f, 0.5f, 1));

    // A skybox camera clears to the sky's colour; a disabled renderer or camera draws nothing.
    auto* sky = CurrentObjects().Create<Material>();
    sky->SetColor(Color(1, 0.5f, 0, 1));
    settings.SetSkybox(sky);
    back->SetClearFlags(CameraClearFlags::Skybox);
    front->SetEnabled(false);
    // Walks a copy of the enabled list, so that disabling a renderer can't disturb the list being
    // walked.
    for (MeshRenderer* renderer : std::vector<MeshRenderer*>(MeshRenderer::Enabled())) renderer->SetEnabled(false);
    Frame();
    const auto again = Recorder().LastFrameOf<RenderView>();
    // The base view and Back's view remain; Front is disabled and adds none.
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].clearColor, Color(1, 0.5f, 0, 1));
    EXPECT_TRUE(Recorder().LastFrameOf<MeshDraw>().empty());
}

TEST_F(FrameDrawerTest, CanvasesDrawInSortingOrderWithElementsInHierarchyOrderFillsAlphaAndTexts) {
    // Top is made first with the higher order, so drawing in creation order would fail the check
    // below.
    auto* top = MakeCanvas("Top", 10);
    auto* bottom = MakeCanvas("Bottom", -3);
    auto* group = GameObject::Create("Group", RectTransform::StaticClass());
    group->GetTransform().SetParent(&top->GetTransform(), false);
    // Anchors from 0 to 1 with no extra size stretch the group over the whole canvas, so Bar's
    // corner anchor is also the canvas's corner.
    RectTransform::Of(&group->GetTransform())->SetAnchorMin({0, 0});
    RectTransform::Of(&group->GetTransform())->SetAnchorMax({1, 1});
    RectTransform::Of(&group->GetTransform())->SetSizeDelta({0, 0});
    group->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* bar = MakeGraphic<Image>(group, "Bar", Color(1, 0, 0, 0.8f));
    auto* rect = RectTransform::Of(&bar->GetTransform());
    // With anchors and pivot at the corner, position (10, 20) and size (200, 30) put the bar at x
    // 10 to 210 and y 20 to 50.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition({10, 20});
    rect->SetSizeDelta({200, 30});
    bar->SetType(ImageType::Filled);
    // A quarter fill keeps 200 x 0.25 = 50 units of width, so the drawn quad ends at x = 60 and
    // uses a quarter of the texture's width.
    bar->SetFillAmount(0.25f);
    auto* label = MakeGraphic<Text>(top, "Label", Color::White());
    label->SetText("Score");
    label->SetFontSize(40);
    label->SetAlignment(TextAnchor::LowerRight);
    label->SetWrap(false);
    MakeGraphic<Image>(bottom, "Backdrop", Color::Blue());
    auto* hidden = MakeGraphic<Image>(top, "Hidden", Color::Green());
    hidden->GetGameObject()->SetActive(false);
    MakeGraphic<Text>(top, "Empty", Color::White());  // no text: nothing drawn
    Frame();

    std::vector<std::string> order;
    for (const RenderCommand& command : Recorder().LastFrame()) {
        // A quad that isn't blue is recorded as "bar", so the hidden green image would appear as a
        // second "bar" if it were drawn.
        if (const auto* quad = std::get_if<QuadDraw>(&command)) order.push_back(quad->color == Color::Blue() ? "backdrop" : "bar");
        if (std::holds_alternative<TextDraw>(command)) order.push_back("text");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"backdrop", "bar", "text"}));
    // Quad 0 is the backdrop from the lower canvas, so the bar is quad 1.
    const QuadDraw filled = Recorder().LastFrameOf<QuadDraw>()[1];
    EXPECT_FLOAT_EQ(filled.color.a, 0.4f) << "the graphic's alpha times its group's";
    // Corner 0 lies on the left edge, corner 3 on the right and corner 2 on the top edge, at 20 +
    // 30 = 50.
    EXPECT_FLOAT_EQ(filled.corners[0].x, 10);
    EXPECT_FLOAT_EQ(filled.corners[3].x, 60) << "a quarter of 200 from the left edge";
    EXPECT_FLOAT_EQ(filled.corners[2].y, 50);
    EXPECT_FLOAT_EQ(filled.uv.width, 0.25f);
    const TextDraw text = Recorder().LastFrameOf<TextDraw>()[0];
    EXPECT_EQ(text.text, "Score");
    EXPECT_EQ(text.fontSize, 40);
    EXPECT_EQ(text.alignment, TextAnchor::LowerRight);
    EXPECT_FALSE(text.wrap);

    // Sorting orders swapped swap the canvases; an empty fill draws nothing.
    top->GetComponent<Canvas>()->SetSortingOrder(-5);
    bar->SetFillAmount(0);
    Frame();
    // The list is reused, so the first frame's words must go before the second frame is read.
    order.clear();
    for (const RenderCommand& command : Recorder().LastFrame()) {
        if (const auto* quad = std::get_if<QuadDraw>(&command)) order.push_back(quad->color == Color::Blue() ? "backdrop" : "bar");
        if (std::holds_alternative<TextDraw>(command)) order.push_back("text");
    }
    // Top's order of -5 is now below Bottom's -3, so its text comes before the backdrop, and the
    // bar is gone.
    EXPECT_EQ(order, (std::vector<std::string>{"text", "backdrop"}));
}

}  // namespace
