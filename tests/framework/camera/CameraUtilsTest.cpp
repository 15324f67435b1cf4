/*
 * Checks which camera CameraUtils hands out for each ProjectCameraType, and how LookAtCameraObject
 * turns its object towards a target. The default camera is read through the current level's camera
 * controller, so those tests install templates and content, create the GameContainer and then make
 * a level current. The Gui camera comes from the screens manager instead, which needs its own
 * fixture.
 */
#include "framework/camera/CameraUtils.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "framework/camera/LookAtCameraObject.h"
#include "framework/screens/ScreensManager.h"
#include "tests/framework/screens/ScreensFixture.h"
#include "tests/framework/states/StatesFixture.h"

namespace {

class CameraUtilsTest : public StatesFixture {};

TEST_F(CameraUtilsTest, TheDefaultCameraIsTheCurrentLevelsAndAskingCreatesNothing) {
    // These lookups must come before GameContainer::Instance() below: the HasInstance checks after
    // them show that a null answer did not bring either singleton to life.
    EXPECT_EQ(CameraUtils::GetCamera(ProjectCameraType::Default), nullptr);
    EXPECT_EQ(CameraUtils::GetCamera(ProjectCameraType::Gui), nullptr);
    EXPECT_FALSE(GameContainer::HasInstance());
    EXPECT_FALSE(ScreensManager::HasInstance());

    WriteStateTemplates();
    WriteLevelTemplate();
    InstallContent();
    GameContainer::Instance();
    EXPECT_EQ(CameraUtils::GetCamera(ProjectCameraType::Default), nullptr) << "no level yet";
    TestLevel& level = MakeCurrentLevel();
    engine::Camera* camera = level.CameraController()->CurrentCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(CameraUtils::GetCamera(ProjectCameraType::Default), camera);
}

TEST_F(CameraUtilsTest, ALookAtObjectFacesTheMainCameraOrItsOwnTarget) {
    WriteStateTemplates();
    WriteLevelTemplate();
    InstallContent();
    GameContainer::Instance();
    TestLevel& level = MakeCurrentLevel();
    engine::Transform& camera = level.CameraController()->CurrentCamera()->GetTransform();
    camera.SetPosition({5, 0, 0});  // its presets have no speeds: it stays there

    auto* facing = engine::GameObject::Create("Label")->AddComponent<LookAtCameraObject>();
    engine::Transform& own = engine::GameObject::Create("Own")->GetTransform();
    own.SetPosition({0, -3, 0});
    auto* owned = engine::GameObject::Create("Marker")->AddComponent<LookAtCameraObject>();
    owned->SetTarget(&own);
    // No target was set on the first object, so it takes up the main camera's transform by itself,
    // while the second keeps the one given to it.
    Frame();
    EXPECT_EQ(facing->Target(), &camera);
    const engine::Vector3 toCamera = facing->GetTransform().GetRotation() * engine::Vector3::Forward();
    // Seen from the origin, a camera at (5, 0, 0) lies along (1, 0, 0), so the rotated forward
    // vector has x near 1.
    EXPECT_NEAR(toCamera.x, 1, 1e-5f);
    const engine::Vector3 toOwn = owned->GetTransform().GetRotation() * engine::Vector3::Forward();
    EXPECT_NEAR(toOwn.y, -1, 1e-5f);
    // Following it as it moves; a destroyed target leaves the rotation as it was.
    camera.SetPosition({0, 0, -5});
    Frame();
    EXPECT_NEAR((facing->GetTransform().GetRotation() * engine::Vector3::Forward()).z, -1, 1e-5f);
    engine::Object::Destroy(level.GetGameObject());
    Frames(2);
    EXPECT_NEAR((facing->GetTransform().GetRotation() * engine::Vector3::Forward()).z, -1, 1e-5f);
}

}  // namespace

namespace screenstest {
namespace {

class GuiCameraTest : public ScreensTest {};

TEST_F(GuiCameraTest, TheGuiCameraIsTheScreensManagers) {
    auto* camera = engine::GameObject::Create("GuiCamera")->AddComponent<engine::Camera>();
    MakeManager({{"guiCamera", Handle(camera)}});
    EXPECT_EQ(CameraUtils::GetCamera(ProjectCameraType::Gui), camera);
    // DestroyImmediate takes effect at once, so the lookup can be repeated without running a
    // frame.
    engine::Object::DestroyImmediate(camera->GetGameObject());
    EXPECT_EQ(CameraUtils::GetCamera(ProjectCameraType::Gui), nullptr);
}

}  // namespace
}  // namespace screenstest
