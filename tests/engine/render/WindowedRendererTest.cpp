// The OpenGL renderer in a real window, read back as pixels: a lit and fogged world seen by a
// known camera, and an interface canvas over it.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngImage.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/DesktopFixture.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// One pixel as read back, with channels from 0 to 255 and the alpha left out.
struct Rgb {
    int r, g, b;
};

std::string Show(Rgb c) { return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")"; }

// Builds the same small scene for each test: a camera with a plain background, a sun and an empty
// canvas. A test adds shapes and elements, calls Draw, and then compares At, often at a point from
// ScreenOf, with an expected colour through Near.
class WindowedRendererTest : public DesktopFixture {
protected:
    void SetUp() override {
        DesktopFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be looked for here before any engine object is made.
        if (IsSkipped() || HasFatalFailure()) return;
        auto* cameraObject = engine::GameObject::Create("Camera");
        camera = cameraObject->AddComponent<engine::Camera>();
        // A solid background gives the tests a known colour wherever nothing is drawn, about (26,
        // 26, 77) in bytes.
        camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(Color(0.1f, 0.1f, 0.3f, 1));
        sun = engine::GameObject::Create("Sun");
        sun->AddComponent<engine::Light>();  // along +Z: onto the faces the camera sees
        engine::CurrentRenderSettings().SetAmbientLight(Color(0.2f, 0.2f, 0.2f, 1));
        canvas = engine::GameObject::Create("Canvas", engine::RectTransform::StaticClass());
        canvas->AddComponent<engine::Canvas>();
    }

    engine::MeshRenderer* Shape(engine::PrimitiveMesh shape, Vector3 position, float scale, Color color) {
        auto* object = engine::GameObject::Create("Shape");
        object->GetTransform().SetPosition(position);
        object->GetTransform().SetLocalScale(Vector3(scale, scale, scale));
        object->AddComponent<engine::MeshFilter>()->SetPrimitive(shape);
        auto* renderer = object->AddComponent<engine::MeshRenderer>();
        // A new material for each shape, even when two shapes have the same colour. The draw call
        // test relies on this: its forty shapes have forty materials.
        auto* material = engine::CurrentObjects().Create<engine::Material>();
        material->SetColor(color);
        renderer->SetSharedMaterial(material);
        return renderer;
    }

    // An element of the canvas covering screen pixels x0..x1, y0..y1.
    engine::GameObject* Element(const char* name, float x0, float y0, float x1, float y1, engine::GameObject* parent = nullptr) {
        auto* object = engine::GameObject::Create(name, engine::RectTransform::StaticClass());
        object->GetTransform().SetParent(&(parent != nullptr ? parent : canvas)->GetTransform(), false);
        auto* rect = engine::RectTransform::Of(&object->GetTransform());
        // With both anchors and the pivot at the lower left, the anchored position is the
        // element's lower left corner and the size delta is its plain size. The rectangle 20, 40
        // to 250, 70 becomes position (20, 40) and size (230, 30).
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetPivot({0, 0});
        Vector2 origin(0, 0);
        // Positions are relative to the parent, while callers give screen pixels, so the parent's
        // corner is taken off: x0 = 50 in a parent that starts at 20 becomes 30.
        if (parent != nullptr) {
            Vector3 corners[4];
            engine::RectTransform::Of(&parent->GetTransform())->GetWorldCorners(corners);
            origin = Vector2(corners[0].x, corners[0].y);
        }
        rect->SetAnchoredPosition(Vector2(x0, y0) - origin);
        rect->SetSizeDelta({x1 - x0, y1 - y0});
        return object;
    }

    engine::Image* ImageAt(float x0, float y0, float x1, float y1, Color color) {
        auto* image = Element("Image", x0, y0, x1, y1)->AddComponent<engine::Image>();
        image->SetColor(color);
        return image;
    }

    // Reads the last frame and returns the pixel under a screen point (origin bottom-left).
    Rgb At(Vector2 screen) {
        // The frame is read back once, at the first call after Draw, and later calls use the same
        // pixels.
        if (pixels.rgba.empty()) {
            EXPECT_TRUE(engine::RenderBackend::Current().ReadPixels(pixels));
        }
        // The frame may have another size than the screen units: if it is twice as wide, x = 60 is
        // column 120. The point must lie on the screen, as it becomes an index into the pixels.
        const int x = static_cast<int>(screen.x * static_cast<float>(pixels.width) / ScreenWidth);
        // The rows are stored from the top down while screen y goes up, so y = 0 is the last row.
        const int y = pixels.height - 1 - static_cast<int>(screen.y * static_cast<float>(pixels.height) / ScreenHeight);
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.width) + static_cast<std::size_t>(x)) * 4;
        return {pixels.rgba[i], pixels.rgba[i + 1], pixels.rgba[i + 2]};
    }
    Vector2 ScreenOf(Vector3 world) const {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    static bool Near(Rgb a, Color b, int tolerance = 12) {
        // Each channel is compared by itself in bytes. An expected 0.55 becomes 140, and with the
        // default tolerance 128 to 152 passes.
        return std::abs(a.r - static_cast<int>(std::lround(b.r * 255))) <= tolerance &&
               std::abs(a.g - static_cast<int>(std::lround(b.g * 255))) <= tolerance &&
               std::abs(a.b - static_cast<int>(std::lround(b.b * 255))) <= tolerance;
    }
    void Draw() {
        DrawnFrame();
        // Drops the pixels of the frame before, or At would go on answering from the old picture.
        pixels = {};
    }

    engine::Camera* camera = nullptr;
    engine::GameObject* sun = nullptr;
    engine::GameObject* canvas = nullptr;
    engine::FramePixels pixels;
};

TEST_F(WindowedRendererTest, LitPrimitivesShowTheirColoursWhereTheCameraProjectsThemAndFogTintsOnlyTheFarOne) {
    const Color background(0.1f, 0.1f, 0.3f, 1);
    struct Case {
        engine::PrimitiveMesh shape;
        Vector3 position;
        float scale;
        Color color;
    };
    // The shapes are 0.5 deep from centre to front before scaling, so the checks sample half the
    // scale nearer than the centre: the box at z = 6 with scale 1.2 is read at z = 5.4.
    const Case cases[] = {
        {engine::PrimitiveMesh::Box, {-1.2f, 1.5f, 6}, 1.2f, Color::Red()},
        {engine::PrimitiveMesh::Sphere, {1.2f, 1.5f, 6}, 1.2f, Color::Green()},
        {engine::PrimitiveMesh::Cylinder, {-1.2f, -1.2f, 6}, 0.6f, Color(1, 1, 0, 1)},
        {engine::PrimitiveMesh::Capsule, {1.2f, -1.2f, 6}, 0.6f, Color(0, 1, 1, 1)},
    };
    for (const Case& c : cases) Shape(c.shape, c.position, c.scale, c.color);
    // The front face is at z = 60 - 5 = 55, past the fog's end at 50, while the four shapes at z =
    // 6 are well before its start at 20. The large scale keeps the box visible at that distance.
    auto* far = Shape(engine::PrimitiveMesh::Box, {0, -6, 60}, 10, Color::Blue());
    engine::RenderSettings& settings = engine::CurrentRenderSettings();
    settings.SetFog(true);
    settings.SetFogMode(engine::FogMode::Linear);
    settings.SetFogColor(Color::White());
    settings.SetFogStartDistance(20);
    settings.SetFogEndDistance(50);
    Draw();

    // Facing the light, a surface shows its colour times ambient + light, which saturates.
    for (const Case& c : cases)
        EXPECT_TRUE(Near(At(ScreenOf(c.position - Vector3(0, 0, c.scale * 0.5f))), c.color, 30))
            << "shape " << static_cast<int>(c.shape) << " shows " << Show(At(ScreenOf(c.position)));
    // Beyond the fog's end the far box is all fog; between the shapes the background shows.
    EXPECT_TRUE(Near(At(ScreenOf(far->GetTransform().GetPosition() - Vector3(0, 0, 5))), Color::White())) << Show(At(ScreenOf({0, -1, 55})));
    // This point is above the upper shapes, which end at y = 1.5 + 0.6 = 2.1. The fog must leave
    // the cleared background as it is.
    EXPECT_TRUE(Near(At(ScreenOf({0, 2.8f, 6})), background)) << Show(At(ScreenOf({0, 2.8f, 6})));

    // Without fog the far box is its own lit blue.
    settings.SetFog(false);
    Draw();
    EXPECT_TRUE(Near(At(ScreenOf({0, -6, 55})), Color::Blue(), 30)) << Show(At(ScreenOf({0, -6, 55})));
}

TEST_F(WindowedRendererTest, TheAmbientLightAloneLightsASurfaceTurnedAwayAndDebugLinesAndRunTimeMeshesAreDrawn) {
    auto* away = Shape(engine::PrimitiveMesh::Box, {0, 0, 6}, 1.5f, Color::White());
    away->GetTransform().SetRotation(engine::Quaternion::Euler(0, 180, 0));
    // Unequal channels make the ambient colour easy to recognise: a white surface without sunlight
    // must show exactly this colour.
    engine::CurrentRenderSettings().SetAmbientLight(Color(0.5f, 0.25f, 0.25f, 1));
    // The light now travels along -Z and reaches the backs of the shapes, so the sides that the
    // camera sees get none of it.
    sun->GetTransform().SetRotation(engine::Quaternion::Euler(0, 180, 0));  // from behind
    auto* mesh = engine::CurrentObjects().Create<engine::Mesh>();
    // Clockwise as the camera sees it, so this is the front of the triangle. It has no normals of
    // its own and is shaded with a flat one.
    mesh->SetVertices({{-0.5f, -0.5f, 0}, {0, 0.5f, 0}, {0.5f, -0.5f, 0}});
    ASSERT_TRUE(mesh->SetTriangles({0, 1, 2}));
    auto* triangle = Shape(engine::PrimitiveMesh::Box, {1.5f, -2, 6}, 1.5f, Color::Green());
    // The run-time mesh takes the place of the box that Shape had to be given.
    triangle->GetGameObject()->GetComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    engine::CurrentDebugDraw().DrawLine({-3, 2.5f, 6}, {3, 2.5f, 6}, Color::Red(), 10);
    Draw();

    EXPECT_TRUE(Near(At(ScreenOf({0, 0, 5.25f})), Color(0.5f, 0.25f, 0.25f, 1))) << Show(At(ScreenOf({0, 0, 5.25f})));
    // The triangle faces the camera with a flat normal, lit from behind: ambient green only.
    EXPECT_TRUE(Near(At(ScreenOf({1.5f, -2.1f, 6})), Color(0, 0.25f, 0, 1))) << Show(At(ScreenOf({1.5f, -2.1f, 6})));
    // A line is a pixel thick: one of the rows around its projection is red.
    const Vector2 onLine = ScreenOf({0, 2.5f, 6});
    bool red = false;
    // Tries five rows, from two below to two above, since rounding can move a thin line to a
    // neighbouring row. The wide tolerance allows for a softened edge.
    for (float dy = -2; dy <= 2; ++dy) red = red || Near(At({onLine.x, onLine.y + dy}), Color::Red(), 40);
    EXPECT_TRUE(red);
}

TEST_F(WindowedRendererTest, TheInterfaceIsDrawnOverTheWorldWithImagesFilledBarsGroupAlphaSpritesAndText) {
    Shape(engine::PrimitiveMesh::Box, {0, 0, 6}, 1, Color::Red());
    // The centre of the unit box's front face, at z = 6 - 0.5. The image reaches 10 pixels to each
    // side of it, so the later sample at 25 pixels is beside the image but still on the box.
    const Vector2 boxCentre = ScreenOf({0, 0, 5.5f});
    ImageAt(boxCentre.x - 10, boxCentre.y - 10, boxCentre.x + 10, boxCentre.y + 10, Color(0, 1, 1, 1));
    auto* bar = ImageAt(20, 40, 250, 70, Color(1, 0, 1, 1));
    // Half of the width from 20 to 250 ends at x = 135. The samples at 60 and 200 are well to
    // either side of that edge.
    bar->SetType(engine::ImageType::Filled);
    bar->SetFillAmount(0.5f);
    auto* faded = ImageAt(20, 90, 60, 130, Color::White());
    // Half white over the background gives 0.5 + 0.5 * 0.1 = 0.55 for red and green and 0.5 + 0.5
    // * 0.3 = 0.65 for blue.
    faded->GetGameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    // A 2 x 1 sprite: red on the left, blue on the right.
    engine::FramePixels png{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
    // The file has to be in the content folder before the sprite that names it is drawn.
    ASSERT_TRUE(engine::WritePng(contentDir / "two.png", png));
    auto* sprite = engine::CurrentObjects().Create<engine::Sprite>();
    sprite->SetTexture("two.png");
    // White leaves the sprite's own colours unchanged. Its two texels meet at x = 140, where
    // filtering may mix them, so the samples at 115 and 165 keep 25 pixels away.
    ImageAt(100, 90, 180, 130, Color::White())->SetSprite(sprite);
    auto* label = Element("Label", 20, 300, 250, 380)->AddComponent<engine::Text>();
    label->SetText("Hello world");
    label->SetFontSize(30);
    label->SetColor(Color::White());
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    Draw();

    const Color background(0.1f, 0.1f, 0.3f, 1);
    EXPECT_TRUE(Near(At(boxCentre), Color(0, 1, 1, 1))) << "the image is above the box: " << Show(At(boxCentre));
    EXPECT_TRUE(Near(At({boxCentre.x + 25, boxCentre.y}), Color::Red(), 30)) << "the box around it: " << Show(At({boxCentre.x + 25, boxCentre.y}));
    EXPECT_TRUE(Near(At({60, 55}), Color(1, 0, 1, 1))) << "filled half: " << Show(At({60, 55}));
    EXPECT_TRUE(Near(At({200, 55}), background)) << "empty half: " << Show(At({200, 55}));
    EXPECT_TRUE(Near(At({40, 110}), Color(0.55f, 0.55f, 0.65f, 1))) << "half white over the background: " << Show(At({40, 110}));
    EXPECT_TRUE(Near(At({115, 110}), Color::Red(), 40)) << Show(At({115, 110}));
    EXPECT_TRUE(Near(At({165, 110}), Color::Blue(), 40)) << Show(At({165, 110}));

    // Text: bright pixels inside its rectangle, centred, and none in a band around it.
    int inside = 0, left = 0, right = 0, outside = 0;
    // Scans the label's rectangle with a margin of 15 pixels at the sides and 20 above and below,
    // so text that spills over is counted as outside.
    for (float y = 280; y < 400; y += 1)
        for (float x = 5; x < 265; x += 1) {
            const Rgb c = At({x, y});
            // The background reaches about 77 in its brightest channel, so it isn't taken for ink;
            // the faint edges of letters are left out as well.
            const bool bright = c.r > 160 && c.g > 160 && c.b > 160;
            if (!bright) continue;
            const bool inRect = x >= 20 && x < 250 && y >= 300 && y < 380;
            (inRect ? inside : outside) += 1;
            // 135 is the middle between 20 and 250. Centred text must have more than a quarter of
            // its ink on either side, which text pushed to one edge would not.
            if (inRect) (x < 135 ? left : right) += 1;
        }
    EXPECT_GT(inside, 150);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(left, inside / 4) << "centred: ink on both halves";
    EXPECT_GT(right, inside / 4);

    // A hidden canvas draws nothing of its tree.
    canvas->GetComponent<engine::Canvas>()->SetEnabled(false);
    Draw();
    EXPECT_TRUE(Near(At({60, 55}), background)) << Show(At({60, 55}));
}

TEST_F(WindowedRendererTest, WrappedTextBreaksIntoLinesWithinItsWidthAndUnwrappedTextStaysOnOne) {
    auto* label = Element("Label", 20, 100, 120, 400)->AddComponent<engine::Text>();
    label->SetText("one two three four five six");
    label->SetFontSize(20);
    label->SetColor(Color::White());
    // Counts the pixel rows that have ink, so gaps between lines add nothing and more lines give a
    // higher count. Red alone is enough to tell white text from the background.
    auto inkRows = [&] {
        int rows = 0;
        for (float y = 100; y < 400; y += 1) {
            bool ink = false;
            // Stops at the first bright pixel, as one is enough for the row. Unwrapped text may
            // run on past x = 120, but its start is still in the scanned strip.
            for (float x = 20; x < 120 && !ink; x += 1) ink = At({x, y}).r > 160;
            rows += ink ? 1 : 0;
        }
        return rows;
    };
    Draw();
    const int wrapped = inkRows();
    label->SetWrap(false);
    Draw();
    const int single = inkRows();
    EXPECT_GT(single, 5);
    // More than twice the rows of one line means that the text took more than two lines of similar
    // height.
    EXPECT_GT(wrapped, 2 * single) << "wrapped over several lines";
}

TEST_F(WindowedRendererTest, OpaqueMeshesAreDrawnInOneCallPerMeshAndMaterialTexture) {
    // Eight columns and five rows, x from -4 to 3 and y from -2 to 2, with twenty boxes and twenty
    // spheres. All are opaque and without a texture, so the two meshes make two calls although the
    // materials are separate objects.
    for (int i = 0; i < 40; ++i) Shape(i % 2 == 0 ? engine::PrimitiveMesh::Box : engine::PrimitiveMesh::Sphere, {static_cast<float>(i % 8) - 4, static_cast<float>(i / 8) - 2, 10}, 0.5f, Color::Red());
    Draw();
    EXPECT_EQ(gl->LastFrameDrawCalls(), 2);
    // The box mesh is already drawn in this frame, but an alpha of 0.5 keeps this one out of the
    // opaque call, so the count goes from 2 to 3.
    Shape(engine::PrimitiveMesh::Box, {0, 0, 8}, 0.5f, Color(1, 1, 1, 0.5f));  // see-through: its own call
    Draw();
    EXPECT_EQ(gl->LastFrameDrawCalls(), 3);
}

}  // namespace
