// The shipped locations, level templates and levels manager template: the main scene opened on
// its own builds and starts the first level; every level of the settings builds without a
// fault and carries what the game needs of a level.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "framework/assets/GuidMapper.h"
#include "game/levels/CommonLevelsManager.h"
#include "game/standins/Level.h"
#include "game/standins/LevelsManager.h"
#include "tests/support/LogCheck.h"
#include "tests/support/TempDir.h"

namespace {

// Member order matters here: the runtime is built last, from the clock and the folder declared
// before it, and is destroyed first, while its data folder and the log still exist. Every member
// is ready before the constructor body runs.
class ShippedLevelsContentTest : public ::testing::Test {
protected:
    ShippedLevelsContentTest() {
        // The sink goes in before the content is installed, so error lines logged during
        // installation are captured too and fail the test in TearDown().
        runtime.GetLog().AddSink(log.Capture());
        engine::InstallContent(runtime);
        Quenlow::ResourcesFramework::GuidMapper::RuntimeInitialize();
    }
    void TearDown() override { log.FailOnUnclaimedErrors(); }
    // The clock is manual, so game time moves only here, 0.02 s at a time, and has to be advanced
    // before the frame that should see it.
    void Frame() {
        clock->Advance(0.02);
        runtime.RunFrame();
    }

    TempDir saves{"shipped-levels"};
    LogCheck log;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Runtime runtime{engine::RuntimeOptions{.clock = clock, .dataDir = saves.Path(), .contentDir = GAME_CONTENT_DIR}};
};

TEST_F(ShippedLevelsContentTest, TheMainSceneBuildsAndStartsTheFirstTutorialLevel) {
    ASSERT_NE(runtime.Scenes().LoadScene(1), nullptr);
    CommonLevel* level = nullptr;
    // Waits at most 300 frames, 6 s of game time. The level stays null both while there is no
    // manager and while the manager has no level yet, and the loop stops at the first frame that
    // gives one.
    for (int i = 0; i < 300 && level == nullptr; ++i) {
        Frame();
        if (CommonLevelsManager::HasInstance()) level = CommonLevelsManager::Instance()->CurrentLevel();
    }
    ASSERT_NE(level, nullptr);
    EXPECT_NE(dynamic_cast<LevelsManager*>(CommonLevelsManager::Instance()), nullptr) << "the template carries the game's manager";
    EXPECT_NE(dynamic_cast<Level*>(level), nullptr);
    EXPECT_EQ(CommonLevelsManager::Instance()->CurrentLevelInfo()->Name, "Level_Training_1");
    EXPECT_EQ(level->CurrentState(), CommonLevelState::Started);
    EXPECT_EQ(log.Capture()->Count(engine::LogLevel::Info, "CommonLevelsManager: built level 'Level_Training_1'"), 1);
    // The shipped product analytics writes its events as JSON lines into the data folder.
    std::ifstream events(saves.Path() / "appmetrica.jsonl");
    std::string line, last;
    while (std::getline(events, line)) last = line;
    // The read that ends the loop leaves `line` empty, hence the separate `last`. A missing file
    // also leaves it empty and fails here. Only the start of the line is compared, so parameters
    // after the level name are free to change.
    EXPECT_TRUE(last.starts_with(R"({"event":"level_start","parameters":{"level_number":1,"level_name":"level_training_1")")) << last;
}

TEST_F(ShippedLevelsContentTest, EveryLevelBuildsWithItsCameraPresetsAndPlayArea) {
    auto* settings = dynamic_cast<CommonLocationsSettings*>(
        runtime.Service<engine::AssetDatabase>().LoadProjectPath("Assets/Settings/Levels/LocationsSettings.asset"));
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->Validate());
    EXPECT_FALSE(settings->TutorialLocationInfos().empty());
    EXPECT_GE(settings->LocationInfos().size(), 2u);
    ASSERT_NE(runtime.Scenes().LoadScene(1), nullptr);
    // Only the manager is waited for, not its first level, because the loop below builds each
    // level itself.
    for (int i = 0; i < 300 && !CommonLevelsManager::HasInstance(); ++i) Frame();
    CommonLevelsManager& levels = *CommonLevelsManager::Instance();
    // The pointers must be equal, not just the contents: the requests below point into this
    // object's lists, which have to be the ones the manager works with.
    ASSERT_EQ(levels.CurrentLocationsSettings(), settings) << "the main scene's GameManager holds the shipped settings";

    int number = 0;
    // Tutorials come first and `number` is not reset between the lists, so with three tutorial
    // levels the first main level would have to carry number 4.
    for (auto* list : {&settings->TutorialLocationInfos(), &settings->LocationInfos()}) {
        for (CommonLocationInfo& location : *list) {
            ASSERT_FALSE(location.LevelInfos.empty()) << location.LocationName;
            EXPECT_NE(location.SkyboxMaterial.Get(), nullptr) << location.LocationName;
            EXPECT_NE(location.LocationSprite.Get(), nullptr) << location.LocationName;
            for (CommonLevelInfo& info : location.LevelInfos) {
                SCOPED_TRACE(info.Name);
                EXPECT_EQ(info.Number, ++number) << "the shipped numbering is current";
                // The request names the location and level directly, so the build does not depend
                // on the saved place. The default is not asynchronous, which is why the task can
                // be checked as soon as CreateLevel() returns.
                CommonCreateLevelInfo request = CommonCreateLevelInfo::Default();
                request.LocationInfo = &location;
                request.LevelInfo = &info;
                engine::Task<bool> build = levels.CreateLevel(request);
                ASSERT_TRUE(build.IsCompleted() && build.Result());
                CommonLevel* level = levels.CurrentLevel();
                ASSERT_NE(dynamic_cast<Level*>(level), nullptr);
                EXPECT_EQ(level->LevelType(), info.Type) << "the widgets show the type the rules use";
                EXPECT_EQ(level->IsTutorial(), list == &settings->TutorialLocationInfos());
                ASSERT_NE(level->SpawnObjectsRoot(), nullptr);
                ASSERT_NE(level->CanvasUiSpawnObjectsRoot(), nullptr);
                for (const char* part : {"Floor", "Walls", "Obstacles"})
                    EXPECT_NE(level->GetTransform().Find(part), nullptr) << part;
                EXPECT_EQ(level->GetTransform().Find("Walls")->ChildCount(), 4);
                EXPECT_GE(level->GetTransform().Find("Obstacles")->ChildCount(), 2);
                ::CameraController* camera = level->CameraController();
                ASSERT_NE(camera, nullptr);
                ASSERT_NE(camera->CurrentCamera(), nullptr);
                // Default comes last, so the camera is back on it when the frame below runs.
                for (const char* preset : {"PlayerKilledCamera", "Default"}) {
                    camera->SetNewCameraInfo(preset);
                    ASSERT_NE(camera->CurrentCameraInfo(), nullptr) << preset;
                    EXPECT_EQ(camera->CurrentCameraInfo()->Type, preset);
                }
                // Gives each built level one frame of its own before the next build, so an error
                // logged while it runs also reaches TearDown().
                Frame();
            }
        }
    }
}

}  // namespace
