/*
 * Checks the screens manager of the shipped main scene rather than one built by the fixture. The
 * content is copied and installed, the scene is loaded, and raycasts then show whether the blocker
 * catches presses while it is up and lets go afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "tests/framework/screens/ScreensFixture.h"
#include "tests/support/ShippedContent.h"

namespace screenstest {
namespace {

// The shipped main scene's screens manager, on a copy of the shipped content.
class ShippedScreensContentTest : public ScreensTest {
protected:
    ScreensManager* MainSceneManager() {
        testsupport::CopyShippedContent(GAME_CONTENT_DIR, contentDir);
        InstallContent();
        // Uses EXPECT, as ASSERT cannot return from a function with a result; the caller stops on
        // a null manager instead.
        EXPECT_NE(runtime.Scenes().LoadScene(1), nullptr);
        EXPECT_NE(runtime.Scenes().FindActiveObject("ScreensManager"), nullptr);
        return ScreensManager::Instance();
    }
};

TEST_F(ShippedScreensContentTest, TheBlockerCoversTheWholeScreenAndTakesEveryPress) {
    ScreensManager* manager = MainSceneManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->Blocker(), nullptr);
    ASSERT_NE(manager->MainCanvas(), nullptr);
    ASSERT_NE(manager->MainCanvasGroup(), nullptr);
    EXPECT_EQ(manager->GetScreen<UiBlocker>(), manager->Blocker()) << "the blocker is also found by its class name";

    manager->BlockUi();
    Frame();
    const engine::ApplicationState& app = runtime.App();
    // On a 1920 by 1080 screen these are (1, 1), the centre (960, 540) and (1919, 1079), so a
    // blocker short of two opposite corners fails.
    for (const engine::Vector2 point : {engine::Vector2(1, 1), engine::Vector2(app.screenWidth / 2, app.screenHeight / 2),
                                        engine::Vector2(app.screenWidth - 1, app.screenHeight - 1)}) {
        const engine::RaycastResult hit = engine::EventSystem::Raycast(point);
        ASSERT_TRUE(hit.IsValid()) << point.x << ", " << point.y;
        EXPECT_EQ(hit.gameObject.Get(), manager->Blocker()->GetGameObject()) << point.x << ", " << point.y;
    }
    manager->UnBlockUi();
    Frame();
    // Nothing else takes a press at the centre, so the hit there came from the blocker alone.
    EXPECT_FALSE(engine::EventSystem::Raycast(engine::Vector2(app.screenWidth / 2, app.screenHeight / 2)).IsValid());

    manager->SetActiveEventSystem(false);
    EXPECT_EQ(engine::EventSystem::Current(), nullptr) << "the event system object is the input switch";
    manager->SetActiveEventSystem(true);
    EXPECT_NE(engine::EventSystem::Current(), nullptr);
}

}  // namespace
}  // namespace screenstest
