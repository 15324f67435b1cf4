/*
 * Exercises the checks that RenderBackend puts between callers and a concrete back end. Calls
 * follow a fixed order: BeginFrame, BeginView, draws, EndFrame; a draw without an accepted view or
 * a call with unusable values is refused and logged. The headless recorder stores accepted calls
 * as commands and publishes them when the frame ends, which is how the tests see what got through.
 * PixelBackend stands in for one that can return pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/RenderBackend.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using namespace engine;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// The corners start at (x, y) and go up y first, then across. Corners(10, 20, 100, 50) gives (10,
// 20), (10, 70), (110, 70), (110, 20).
std::array<Vector3, 4> Corners(float x, float y, float width, float height) {
    return {Vector3{x, y, 0}, Vector3{x, y + height, 0}, Vector3{x + width, y + height, 0}, Vector3{x + width, y, 0}};
}

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// A back end that says what a graphics back end would: it has the last frame's pixels (or,
// broken, a wrong number of bytes for them).
class PixelBackend final : public RenderBackend {
public:
    // Two by two pixels of four bytes each. A test sets another number to make the reported size
    // and the data disagree.
    std::size_t bytes = 2 * 2 * 4;
    int draws = 0;

protected:
    void OnBeginFrame(FrameInfo) override {}
    void OnBeginView(const RenderView&) override {}
    void OnDrawMesh(const MeshDraw&) override { ++draws; }
    void OnDrawQuad(const QuadDraw&) override { ++draws; }
    void OnDrawText(const TextDraw&) override { ++draws; }
    void OnDrawLine(const LineDraw&) override { ++draws; }
    void OnEndFrame() override {}
    // Returns true whatever the byte count is, so that ReadPixels in the base class has to notice
    // the mismatch itself.
    bool OnReadPixels(FramePixels& out) override {
        out.width = 2;
        out.height = 2;
        out.rgba.assign(bytes, 255);
        return true;
    }
};

class RenderBackendTest : public RuntimeFixture {
protected:
    // Both references are bound when the fixture is built and name the back end active at that
    // moment. After a call to RenderBackend::Use a test must go through RenderBackend::Current()
    // instead.
    RenderBackend& backend = RenderBackend::Current();
    HeadlessRenderer& recorder = *HeadlessRenderer::Active();

    static RenderView WorldView() {
        RenderView view;
        view.view = RenderMatrix::TRS({0, 0, 10}, Quaternion::Identity(), Vector3::One());
        view.clear = ViewClear::ColorAndDepth;
        view.clearColor = Color::Blue();
        return view;
    }
};

TEST_F(RenderBackendTest, TheRecorderKeepsEachFrameCallByCallInOrder) {
    auto* sprite = CurrentObjects().Create<Sprite>();
    backend.BeginFrame({540, 960});
    backend.BeginView(WorldView());
    backend.DrawMesh({PrimitiveMesh::Sphere, RenderMatrix::TRS({1, 2, 3}, Quaternion::Identity(), Vector3::One()), Color::Red()});
    backend.DrawMesh({PrimitiveMesh::Plane, RenderMatrix::Identity(), Color::Green()});
    backend.DrawLine({{0, 0, 0}, {1, 1, 1}, Color::White()});
    RenderView overlay;
    overlay.clear = ViewClear::Nothing;
    backend.BeginView(overlay);
    backend.DrawQuad({Corners(10, 20, 100, 50), Color(1, 1, 1, 0.5f), sprite, Rect(0, 0, 0.25f, 1)});
    backend.DrawText({Corners(10, 20, 100, 50), "<b>Bob</b>", 32, Color::Black(), TextAnchor::MiddleCenter, false});
    EXPECT_EQ(recorder.FramesEnded(), 0);
    EXPECT_TRUE(recorder.LastFrame().empty()) << "a frame counts once it has ended";
    backend.EndFrame();

    ASSERT_EQ(recorder.FramesEnded(), 1);
    EXPECT_EQ(recorder.LastFrameInfo().width, 540);
    EXPECT_EQ(recorder.LastFrameInfo().height, 960);
    const std::vector<RenderCommand>& frame = recorder.LastFrame();
    std::vector<std::size_t> kinds;
    // index() is the position of the type in the RenderCommand variant: 0 view, 1 mesh, 2 quad, 3
    // text, 4 line. Reordering the variant changes the numbers expected below.
    for (const RenderCommand& command : frame) kinds.push_back(command.index());
    // View, mesh, mesh, line, view, quad, text.
    EXPECT_EQ(kinds, (std::vector<std::size_t>{0, 1, 1, 4, 0, 2, 3}));
    const auto meshes = recorder.LastFrameOf<MeshDraw>();
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_EQ(meshes[0].mesh, PrimitiveMesh::Sphere);
    EXPECT_EQ(meshes[0].color, Color::Red());
    ExpectNear(meshes[0].world.MultiplyPoint({0, 0, 0}), {1, 2, 3});
    EXPECT_EQ(recorder.LastFrameOf<RenderView>()[0].clearColor, Color::Blue());
    const auto quads = recorder.LastFrameOf<QuadDraw>();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].sprite.Get(), sprite);
    EXPECT_EQ(quads[0].uv, Rect(0, 0, 0.25f, 1));
    EXPECT_EQ(recorder.LastFrameOf<TextDraw>()[0].text, "<b>Bob</b>");

    // The next frame replaces the last one only when it ends.
    backend.BeginFrame({540, 960});
    backend.BeginView(WorldView());
    // The second frame already holds a view, but the seven commands of the finished frame stay
    // readable until EndFrame.
    EXPECT_EQ(recorder.LastFrame().size(), 7u);
    backend.EndFrame();
    EXPECT_EQ(recorder.LastFrame().size(), 1u);
    EXPECT_EQ(recorder.FramesEnded(), 2);

    // A recorded sprite reads as empty once the sprite is gone, as any handle does.
    Object::DestroyImmediate(sprite);
    // quads was taken from the first frame and is still readable after the second replaced it. It
    // holds a handle to the sprite, not a pointer, so the destroyed sprite reads as null.
    EXPECT_EQ(quads[0].sprite.Get(), nullptr);
}

TEST_F(RenderBackendTest, CallsABackEndCouldNotDrawAreRefusedWithOneLineAFrame) {
    struct Case {
        const char* name;
        std::function<void(RenderBackend&)> calls;  // within an open frame unless said otherwise
        const char* error;
        std::size_t recorded;  // commands in the frame, views included
    };
    const RenderMatrix broken = [] {
        RenderMatrix m;
        // The entries are stored column by column, so index 13 = 3 * 4 + 1 is the y translation.
        // One bad entry is enough for the whole matrix to be refused.
        m.m[13] = NaN;
        return m;
    }();
    const Case cases[] = {
        {"a draw before the first view", [](RenderBackend& b) { b.DrawMesh({}); }, "before the frame's first view", 0},
        {"a view with a broken matrix, and its draws",
         [&](RenderBackend& b) {
             // The refused view isn't recorded and leaves no view to draw into, so the mesh is
             // dropped as well. The frame still logs one line, about the view.
             RenderView view;
             view.projection = broken;
             b.BeginView(view);
             b.DrawMesh({});
         },
         "view with a value that is not a finite number", 0},
        {"draws after a refused view do not land in the view before it",
         [&](RenderBackend& b) {
             // This first view is accepted and is the one command recorded. If the refused view
             // left it current, the line would be drawn with the wrong camera and the count would
             // be 2.
             b.BeginView({});
             RenderView view;
             view.view = broken;
             b.BeginView(view);
             b.DrawLine({});
         },
         "view with a value", 1},
        {"a mesh with a broken world matrix",
         [&](RenderBackend& b) {
             b.BeginView({});
             b.DrawMesh({PrimitiveMesh::Box, broken, {}});
         },
         "mesh with a value that is not a finite number", 1},
        {"a mesh of no known shape",
         [](RenderBackend& b) {
             b.BeginView({});
             // The cast makes a value outside the known shapes, which a back end might otherwise
             // use to look up a mesh.
             b.DrawMesh({static_cast<PrimitiveMesh>(7), {}, {}});
         },
         "unknown shape", 1},
        {"a quad with a broken corner",
         [](RenderBackend& b) {
             QuadDraw quad;
             quad.corners[2].y = NaN;
             b.BeginView({});
             b.DrawQuad(quad);
         },
         "interface rectangle with a value", 1},
        {"a quad with a broken sprite part",
         [](RenderBackend& b) {
             QuadDraw quad;
             quad.uv.width = std::numeric_limits<float>::infinity();
             b.BeginView({});
             b.DrawQuad(quad);
         },
         "interface rectangle with a value", 1},
        {"a text of font size 0",
         [](RenderBackend& b) {
             TextDraw text;
             text.fontSize = 0;
             b.BeginView({});
             b.DrawText(text);
         },
         "font size 0", 1},
        {"a text with a broken colour",
         [](RenderBackend& b) {
             TextDraw text;
             text.color.a = NaN;
             b.BeginView({});
             b.DrawText(text);
         },
         "text with a value", 1},
        {"a text with no known alignment",
         [](RenderBackend& b) {
             TextDraw text;
             text.alignment = static_cast<TextAnchor>(-1);
             b.BeginView({});
             b.DrawText(text);
         },
         "unknown alignment", 1},
        {"a line with a broken end",
         [](RenderBackend& b) {
             b.BeginView({});
             b.DrawLine({{}, {0, NaN, 0}, {}});
         },
         "line with a value", 1},
        {"many refusals in one frame, one line",
         [](RenderBackend& b) {
             b.BeginView({});
             // The 50 refusals share one log line, so a fault repeated in a loop can't flood the
             // log. A refused draw leaves the view open, and the good line after it is recorded:
             // one view plus one line makes 2.
             for (int i = 0; i < 50; ++i) b.DrawLine({{}, {NaN, 0, 0}, {}});
             b.DrawLine({});
         },
         "line with a value", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.BeginFrame({100, 100});
        c.calls(backend);
        backend.EndFrame();
        ExpectErrors(1, c.error);
        EXPECT_EQ(recorder.LastFrame().size(), c.recorded);
    }

    // Outside a frame, too, a draw is refused, and the next frame starts with a clean slate.
    backend.DrawQuad({});
    backend.BeginView({});
    // Two calls were refused, the quad and the view, yet one line is logged. BeginFrame resets
    // that limit, so the next frame can report its own error.
    ExpectErrors(1, "outside a frame");
    backend.BeginFrame({100, 100});
    backend.DrawMesh({});
    backend.EndFrame();
    ExpectErrors(1, "before the frame's first view");
}

TEST_F(RenderBackendTest, FramesAreBalancedWhateverTheCaller) {
    backend.EndFrame();
    ExpectErrors(1, "EndFrame without an open frame");
    EXPECT_EQ(recorder.FramesEnded(), 0);

    // Both sides are raised to 1, and the frame opens all the same. The width of 1 is checked
    // below, once this frame has ended.
    backend.BeginFrame({0, -5});
    ExpectErrors(1, "0 x -5 pixels is drawn as at least 1 x 1");
    backend.BeginView({});
    backend.DrawMesh({});
    EXPECT_TRUE(backend.InFrame());
    // Beginning again closes the open frame first, so its view and mesh are published as 2
    // commands under the old size. The new frame then starts empty, with no view carried over.
    backend.BeginFrame({300, 200});
    ExpectErrors(1, "began while the last one was open");
    EXPECT_EQ(recorder.FramesEnded(), 1) << "the open frame was ended first";
    EXPECT_EQ(recorder.LastFrameInfo().width, 1);
    EXPECT_EQ(recorder.LastFrame().size(), 2u);
    backend.EndFrame();
    EXPECT_FALSE(backend.InFrame());
    EXPECT_EQ(recorder.LastFrameInfo().width, 300);
    EXPECT_TRUE(recorder.LastFrame().empty());
}

TEST_F(RenderBackendTest, ReadBackGivesWholeFramesOrNothing) {
    // Filled with old data on purpose: a failed read has to clear the size and the bytes, so that
    // a caller can't mistake them for a new frame.
    FramePixels pixels{3, 3, std::vector<std::uint8_t>(36, 1)};
    EXPECT_FALSE(backend.ReadPixels(pixels)) << "headless draws nothing";
    EXPECT_EQ(pixels.width, 0);
    EXPECT_TRUE(pixels.rgba.empty());
    EXPECT_EQ(recorder.ReadBacks(), 1);

    auto owned = std::make_unique<PixelBackend>();
    PixelBackend& chosen = *owned;
    // Use takes ownership, so chosen stays usable for as long as this back end is the current one.
    // The recorder isn't active meanwhile, and Active() returns null.
    RenderBackend::Use(std::move(owned));
    ASSERT_EQ(&RenderBackend::Current(), &chosen);
    EXPECT_EQ(HeadlessRenderer::Active(), nullptr);
    ASSERT_TRUE(RenderBackend::Current().ReadPixels(pixels));
    EXPECT_EQ(pixels.width, 2);
    EXPECT_EQ(pixels.rgba.size(), 16u);

    // One byte short of 2 x 2 x 4 = 16. The back end still reports success, but the size check
    // turns that into a failure and empties the result.
    chosen.bytes = 15;
    EXPECT_FALSE(RenderBackend::Current().ReadPixels(pixels));
    ExpectErrors(1, "gave 15 bytes for 2 x 2 pixels");
    EXPECT_TRUE(pixels.rgba.empty());

    // The checks stand in front of every back end, not only the recorder.
    RenderBackend::Current().DrawMesh({});
    ExpectErrors(1, "outside a frame");
    EXPECT_EQ(chosen.draws, 0);

    // Passing null brings back a headless recorder. chosen must not be used from here on, as its
    // owner has been replaced.
    RenderBackend::Use(nullptr);
    EXPECT_NE(HeadlessRenderer::Active(), nullptr);
}

TEST_F(RenderBackendTest, WorldMatricesPlacePointsWhereTheTransformsDo) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child");
    child->GetTransform().SetParent(&parent->GetTransform(), false);
    Transform& p = parent->GetTransform();
    Transform& c = child->GetTransform();
    p.SetLocalPosition({3, -2, 5});
    p.SetLocalEulerAngles({30, 60, 10});
    p.SetLocalScale({2, 2, 2});
    c.SetLocalPosition({1, 4, -1});
    c.SetLocalEulerAngles({0, -45, 90});
    c.SetLocalScale({1, 0.5f, 3});
    // The parent's matrix stands on the left because the child's applies first: a point goes from
    // child space to parent space, then to the world. Swapping the two would move the result,
    // since both rotate and scale.
    const RenderMatrix world = RenderMatrix::TRS(p.GetLocalPosition(), p.GetLocalRotation(), p.GetLocalScale()) *
                               RenderMatrix::TRS(c.GetLocalPosition(), c.GetLocalRotation(), c.GetLocalScale());
    for (const Vector3 point : {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0.5f, -2, 7}}) {
        SCOPED_TRACE(testing::Message() << point.x << "," << point.y << "," << point.z);
        ExpectNear(world.MultiplyPoint(point), c.TransformPoint(point));
    }
    EXPECT_TRUE(world.IsFinite());

    // A projection's w divides: a point twice as far lands half as far from the centre.
    RenderMatrix project;
    // Stored column by column, the third column is (0, 0, 1, 1), which copies z into w. For (2, 4,
    // 2) w is 2 and the result (1, 2, 1); for (2, 4, 4) w is 4 and the result (0.5, 1, 1).
    project.m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0};
    ExpectNear(project.MultiplyPoint({2, 4, 2}), {1, 2, 1});
    ExpectNear(project.MultiplyPoint({2, 4, 4}), {0.5f, 1, 1});
}

}  // namespace
