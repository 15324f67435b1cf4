// Canvases seen through their camera: which element a screen point hits when the camera's
// projection, not the pixel grid, decides.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::uitest {
namespace {

// A 1000 x 500 screen and a camera with a 90-degree view: a perspective camera canvas is seen
// from 250 pixels in front of the screen's centre, so an element 250 pixels behind the
// canvas's plane shows at half its size and one 125 pixels in front of it at twice its size.
class CameraCanvasHitTest : public UiFixture {
protected:
    CameraCanvasHitTest() {
        runtime.App().screenWidth = 1000;
        runtime.App().screenHeight = 500;
        camera = GameObject::Create("UiCamera")->AddComponent<Camera>();
        camera->SetFieldOfView(90);
    }

    static void SetDepth(GameObject& object, float z) {
        const Vector3 local = object.GetTransform().GetLocalPosition();
        object.GetTransform().SetLocalPosition({local.x, local.y, z});
    }

    Camera* camera = nullptr;
};

TEST_F(CameraCanvasHitTest, ACameraCanvasShowsElementsOffItsPlaneInPerspective) {
    GameObject* canvasObject = MakeCanvas("Canvas");
    auto* canvas = canvasObject->GetComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    MakeImage("Flat", *canvasObject, {0, 0, 100, 100});
    SetDepth(*MakeImage("Far", *canvasObject, {400, 150, 200, 200}), 250);   // 100 px half-width, seen as 50
    SetDepth(*MakeImage("Near", *canvasObject, {450, 200, 100, 100}), -125);  // 50 px half-width, seen as 100

    EXPECT_EQ(TopName({50, 50}), "Flat") << "on the canvas's plane pixels are where they are";
    EXPECT_EQ(HitNames({540, 250}), (std::vector<std::string>{"Near", "Far"}));
    EXPECT_EQ(TopName({580, 250}), "Near") << "outside the far element as seen, inside as laid out";
    EXPECT_EQ(TopName({590, 250}), "Near") << "inside the near element as seen, outside as laid out";
    EXPECT_EQ(TopName({610, 250}), "none");

    // An orthographic camera, or none, sees the layout as it is.
    camera->SetOrthographic(true);
    EXPECT_EQ(HitNames({580, 250}), std::vector<std::string>{"Far"});
    EXPECT_EQ(TopName({590, 250}), "Far");
    camera->SetOrthographic(false);
    Object::DestroyImmediate(camera->GetGameObject());
    EXPECT_EQ(TopName({590, 250}), "Far");
}

TEST_F(CameraCanvasHitTest, AWorldCanvasIsHitWhereTheCameraSeesIt) {
    GameObject* sign = MakeCanvas("Sign");
    auto* canvas = sign->GetComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::WorldSpace);
    canvas->SetWorldCamera(camera);
    RectTransform& rect = Rect(*sign);
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({4, 2});
    rect.SetAnchoredPosition({0, 0});
    SetDepth(*sign, 10);
    MakeImage("Board", *sign, {0, 0, 4, 2});

    // At depth 10 the view spans 20 units up and down and 40 across.
    EXPECT_EQ(TopName({500, 250}), "Board");
    EXPECT_EQ(TopName({537.5f, 250}), "Board") << "1.5 units right of its centre";
    EXPECT_EQ(TopName({575, 250}), "none") << "3 units right of its centre";
    EXPECT_EQ(TopName({2, 1}), "none") << "not at its own coordinates as pixels";

    SetDepth(*sign, -10);
    EXPECT_EQ(TopName({500, 250}), "none") << "behind the camera";
    camera->GetTransform().SetRotation(Quaternion::Euler(0, 180, 0));
    EXPECT_EQ(TopName({500, 250}), "Board") << "seen from its back once the camera turns";
}

}  // namespace
}  // namespace engine::uitest
