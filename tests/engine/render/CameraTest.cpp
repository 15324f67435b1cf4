/*
 * Checks the camera's conversions between world points, pixels and rays against values worked out
 * by hand, then checks that the projection and view matrices agree with them. Pixels start at the
 * bottom-left corner, and the third screen component is the depth along the view direction in
 * world units, negative behind the camera. The fixture fixes the screen size and field of view;
 * other settings keep their defaults unless a test changes them. The last tests cover refused
 * values and fields loaded from content.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "tests/support/ConfigureFields.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using namespace engine;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A 1000 x 500 screen (aspect 2) and a camera with a 90-degree view, so that at depth d the
// view spans 2d up and down and 4d across: the expected pixels below are worked out by hand.
class CameraTest : public RuntimeFixture {
protected:
    CameraTest() {
        runtime.App().screenWidth = 1000;
        runtime.App().screenHeight = 500;
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
        camera->SetFieldOfView(90);
    }

    Camera* camera = nullptr;
};

TEST_F(CameraTest, PerspectivePointsLandOnHandComputedPixels) {
    const struct {
        Vector3 world;
        Vector3 screen;
    } cases[] = {
        {{0, 0, 5}, {500, 250, 5}},        // straight ahead: the centre
        {{1, 0.5f, 2}, {625, 312.5f, 2}},  // a quarter of the half-width right and up
        {{-4, -2, 2}, {0, 0, 2}},          // the bottom-left corner is the origin
        {{4, 2, 2}, {1000, 500, 2}},       // y grows upwards
        {{2, 1, 4}, {625, 312.5f, 4}},     // twice as far, twice as wide: the same pixel
        {{1, 0, -2}, {375, 250, -2}},      // behind: negative depth, mirrored sides
    };
    // At depth d the half-height is d and the half-width 2d, so x = 500 + 500 * X / (2d) and y =
    // 250 + 250 * Y / d. For (1, 0.5, 2) that is 500 + 125 = 625 and 250 + 62.5 = 312.5. With d =
    // -2 the division flips the sign, so X = 1 lands at 375, left of the centre.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.world.x << ", " << c.world.y << ", " << c.world.z);
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen);
        // The way back uses the depth in z to pick one point on the pixel's ray. It is checked
        // just for points in front of the camera.
        if (c.screen.z > 0) ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world);
    }
}

TEST_F(CameraTest, TheViewFollowsTheCameraPoseInTheLeftHandedConvention) {
    Transform& transform = camera->GetTransform();
    // Turned to look along +X: its right is world -Z.
    transform.SetPosition({10, 0, 0});
    transform.SetRotation(Quaternion::Euler(0, 90, 0));
    ExpectNear(camera->WorldToScreenPoint({15, 0, 0}), {500, 250, 5});
    // The point is 2 ahead along +X and 1 to the right along -Z. At depth 2 the half-width is 4,
    // so it lies a quarter of the way out: 500 + 125 = 625.
    ExpectNear(camera->WorldToScreenPoint({12, 0, -1}), {625, 250, 2});
    // Camera space keeps depth positive in front, so z is 2 here and not -2 as in the OpenGL
    // convention.
    ExpectNear(camera->WorldToCameraMatrix().MultiplyPoint({12, 0, -1}), {1, 0, 2});
    // Pitched down: it looks along -Y with world +Z at the top of the screen.
    transform.SetPosition(Vector3::Zero());
    transform.SetRotation(Quaternion::Euler(90, 0, 0));
    ExpectNear(camera->WorldToScreenPoint({0, -5, 0}), {500, 250, 5});
    ExpectNear(camera->WorldToScreenPoint({0, -2, 1}), {500, 375, 2});
    // The object's scale changes nothing.
    transform.SetLocalScale({3, 3, 3});
    ExpectNear(camera->WorldToScreenPoint({0, -2, 1}), {500, 375, 2});
}

TEST_F(CameraTest, FieldOfViewIsVerticalAndAspectFollowsTheScreen) {
    camera->SetFieldOfView(60);
    // The 60 degrees are split around the view axis, so at depth 4 the top edge is at 4 * tan(30),
    // about 2.31, and the side edge at that times the aspect.
    const float tan30 = std::tan(30.0f * Deg2Rad);
    ExpectNear(camera->WorldToScreenPoint({0, tan30 * 4, 4}), {500, 500, 4});
    ExpectNear(camera->WorldToScreenPoint({2 * tan30 * 4, 0, 4}), {1000, 250, 4});
    EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
    runtime.App().screenWidth = 500;
    runtime.App().screenHeight = 1000;
    // The aspect is read from the current screen size, not stored when the camera is made. The
    // half-width shrinks to half the half-height, while the vertical view stays the same.
    EXPECT_FLOAT_EQ(camera->Aspect(), 0.5f);
    ExpectNear(camera->WorldToScreenPoint({0.5f * tan30 * 4, 0, 4}), {500, 500, 4});
}

TEST_F(CameraTest, OrthographicPointsIgnoreDepth) {
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);  // 5 units up and down, 10 across
    // The half-width is 5 x 2 = 10, so x = 500 + 500 * 5 / 10 = 750 and y = 250 + 250 * 2.5 / 5 =
    // 375. Depth is passed through in z without affecting the pixel, even when negative.
    ExpectNear(camera->WorldToScreenPoint({5, 2.5f, 3}), {750, 375, 3});
    ExpectNear(camera->WorldToScreenPoint({5, 2.5f, 30}), {750, 375, 30});
    ExpectNear(camera->WorldToScreenPoint({-10, -5, -3}), {0, 0, -3});
    ExpectNear(camera->ScreenToWorldPoint({750, 375, 7}), {5, 2.5f, 7});
    const Ray ray = camera->ScreenPointToRay({750, 375});
    // Orthographic rays are parallel: the pixel moves the origin, not the direction. The z of 0.3
    // is the default near plane.
    ExpectNear(ray.origin, {5, 2.5f, 0.3f});
    ExpectNear(ray.direction, Vector3::Forward());
}

TEST_F(CameraTest, ScreenRaysStartOnTheNearPlaneAndPassThroughThePixel) {
    Transform& transform = camera->GetTransform();
    transform.SetPosition({1, 2, 3});
    transform.SetRotation(Quaternion::Euler(20, 130, 5));
    camera->SetNearClipPlane(0.5f);
    for (const Vector2 pixel : {Vector2(500, 250), Vector2(0, 0), Vector2(1000, 500), Vector2(130, 420)}) {
        SCOPED_TRACE(::testing::Message() << pixel.x << ", " << pixel.y);
        const Ray ray = camera->ScreenPointToRay(pixel);
        EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
        // The origin has depth 0.5 for corner pixels too. It lies on the near plane, so its
        // straight-line distance from the camera is larger than 0.5 away from the centre.
        EXPECT_NEAR(camera->WorldToScreenPoint(ray.origin).z, 0.5f, 1e-4f);
        for (const float distance : {1.0f, 10.0f}) {
            const Vector3 screen = camera->WorldToScreenPoint(ray.GetPoint(distance));
            EXPECT_NEAR(screen.x, pixel.x, 2e-3f);
            EXPECT_NEAR(screen.y, pixel.y, 2e-3f);
        }
    }
    // At the origin looking along +Z the corner ray is (2, 1, 1) normalised, by hand.
    transform.SetPosition(Vector3::Zero());
    transform.SetRotation(Quaternion::Identity());
    const Ray corner = camera->ScreenPointToRay({1000, 500});
    ExpectNear(corner.direction, Vector3(2, 1, 1) / std::sqrt(6.0f), 1e-5f);
    ExpectNear(corner.origin, {1, 0.5f, 0.5f});
}

TEST_F(CameraTest, ProjectionMatricesMatchHandComputedEntriesAndThePixels) {
    camera->SetNearClipPlane(1);
    camera->SetFarClipPlane(3);
    // f = 1 / tan(45) = 1; x scaled by f / aspect; z from -1 at near to 1 at far; w = depth.
    const RenderMatrix perspective = camera->ProjectionMatrix();
    // With near 1 and far 3, the third row holds (3 + 1) / (3 - 1) = 2 and -2 * 3 * 1 / (3 - 1) =
    // -3. After the division by w = z, depth 1 gives (2 - 3) / 1 = -1 and depth 3 gives (6 - 3) /
    // 3 = 1.
    const float expected[4][4] = {{0.5f, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 2, -3}, {0, 0, 1, 0}};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) EXPECT_FLOAT_EQ(perspective.At(row, column), expected[row][column]) << row << column;
    ExpectNear(perspective.MultiplyPoint({0, 0, 1}), {0, 0, -1}, 1e-6f);
    ExpectNear(perspective.MultiplyPoint({0, 0, 3}), {0, 0, 1}, 1e-6f);

    // The matrices give the same pixels as WorldToScreenPoint under any pose.
    camera->GetTransform().SetPosition({-2, 1, 4});
    camera->GetTransform().SetRotation(Quaternion::Euler(-15, 200, 30));
    // The rightmost matrix applies first: world to camera, then camera to clip space.
    // MultiplyPoint divides by w, so the result runs from -1 to 1 across the screen and scales by
    // half the width and half the height.
    const RenderMatrix viewProjection = camera->ProjectionMatrix() * camera->WorldToCameraMatrix();
    for (const Vector3 world : {Vector3(-2, 1, 2), Vector3(0, 0, 0), Vector3(-3, 2.5f, 1.5f)}) {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        ASSERT_GT(screen.z, 0);
        const Vector3 ndc = viewProjection.MultiplyPoint(world);
        EXPECT_NEAR((ndc.x + 1) * 500, screen.x, 1e-2f);
        EXPECT_NEAR((ndc.y + 1) * 250, screen.y, 1e-2f);
    }

    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);
    const RenderMatrix orthographic = camera->ProjectionMatrix();
    // No perspective here, so w stays 1. The scales are 1 / 10 for the half-width and 1 / 5 for
    // the half-height, and depth maps as z - 2, taking 1 to -1 and 3 to 1.
    const float expectedOrtho[4][4] = {{0.1f, 0, 0, 0}, {0, 0.2f, 0, 0}, {0, 0, 1, -2}, {0, 0, 0, 1}};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) EXPECT_FLOAT_EQ(orthographic.At(row, column), expectedOrtho[row][column]) << row << column;
}

TEST_F(CameraTest, UnusableValuesNeverReachTheMaths) {
    camera->SetFieldOfView(std::numeric_limits<float>::quiet_NaN());
    camera->SetOrthographicSize(std::numeric_limits<float>::infinity());
    camera->SetNearClipPlane(std::numeric_limits<float>::quiet_NaN());
    camera->SetBackgroundColor({0, std::numeric_limits<float>::infinity(), 0, 1});
    // A refused value leaves the previous one in place and logs one line. One infinite channel is
    // enough to reject a whole colour, so no mixed colour can result.
    ExpectErrors(4, "is not a finite number; kept");
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 90);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 5);
    EXPECT_FLOAT_EQ(camera->NearClipPlane(), 0.3f);
    EXPECT_EQ(camera->BackgroundColor(), (Color{0.19f, 0.30f, 0.47f, 0.0f}));

    // Finite but degenerate values are clamped where they are used.
    const auto finite = [](Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    // Half of 0 degrees has a tangent of 0 and half of 180 has none that is finite, so both would
    // spoil the scale by 1 / tan. The other two lie outside the range altogether.
    for (const float fieldOfView : {0.0f, -20.0f, 180.0f, 400.0f}) {
        camera->SetFieldOfView(fieldOfView);
        EXPECT_TRUE(finite(camera->WorldToScreenPoint({1, 1, 1}))) << fieldOfView;
        EXPECT_TRUE(finite(camera->ScreenPointToRay({10, 10}).direction)) << fieldOfView;
    }
    camera->SetFieldOfView(90);
    // A near plane at 0 with the far plane behind it would upset the terms that depend on far -
    // near.
    camera->SetNearClipPlane(0);
    camera->SetFarClipPlane(-5);
    EXPECT_TRUE(camera->ProjectionMatrix().IsFinite());
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(0);
    EXPECT_TRUE(camera->ProjectionMatrix().IsFinite());
    EXPECT_TRUE(finite(camera->WorldToScreenPoint({1, 1, 1})));
    // A point in the camera's own plane lands far off screen on its side, not at infinity.
    camera->SetOrthographic(false);
    // The depth is 0, so a plain division would give infinity. The result must stay finite and
    // keep its sign: X = 1 is to the right, hence a large positive x.
    const Vector3 inPlane = camera->WorldToScreenPoint({1, 0, 0});
    EXPECT_TRUE(finite(inPlane));
    EXPECT_GT(inPlane.x, 1e6f);
}

TEST_F(CameraTest, FieldsReadFromContent) {
    testsupport::ConfigureFields(*camera, {{"orthographic", true},
                                           {"orthographicSize", 7.5},
                                           {"fieldOfView", 40},
                                           {"nearClipPlane", 0.1},
                                           {"farClipPlane", 250},
                                           {"backgroundColor", {{"r", 0.2}, {"g", 0.4}, {"b", 0.6}, {"a", 1}}}});
    EXPECT_TRUE(camera->Orthographic());
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 7.5f);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 40);
    EXPECT_FLOAT_EQ(camera->NearClipPlane(), 0.1f);
    EXPECT_FLOAT_EQ(camera->FarClipPlane(), 250);
    EXPECT_EQ(camera->BackgroundColor(), (Color{0.2f, 0.4f, 0.6f, 1}));
}

TEST_F(CameraTest, RenderSettingsKeepTheSkyboxByHandleAndRefuseUnusableAmbientLight) {
    RenderSettings& settings = CurrentRenderSettings();
    EXPECT_EQ(settings.Skybox(), nullptr);
    auto* sky = CurrentObjects().Create<Material>();
    settings.SetSkybox(sky);
    EXPECT_EQ(settings.Skybox(), sky);
    Object::DestroyImmediate(sky);
    EXPECT_EQ(settings.Skybox(), nullptr) << "a destroyed material reads as none";

    settings.SetAmbientLight({0.1f, 0.2f, 0.3f, 1});
    // One bad channel rejects the whole colour, and the error names that channel. The earlier
    // value survives, which is why a valid one is set first.
    settings.SetAmbientLight({std::numeric_limits<float>::quiet_NaN(), 0, 0, 1});
    ExpectErrors(1, "ambient light red");
    EXPECT_EQ(settings.AmbientLight(), (Color{0.1f, 0.2f, 0.3f, 1}));
}

}  // namespace
