/*
 * Checks what GameContainer hands out: settings from its own template, and the camera, spawn root
 * and analytics of the current level. Each test writes templates, installs the content and then
 * reads the container, which is created on first use. Without a live level the level properties
 * are null and the analytics come from StatisticsManager, which in turn takes its default player
 * name from the container's texts. The last test runs against the game's real prefabs instead of
 * written ones.
 */
#include "framework/states/GameContainer.h"

#include <fstream>
#include <sstream>
#include <string>

#include "framework/statistics/StatisticsManager.h"
#include "tests/framework/states/StatesFixture.h"

namespace {

class GameContainerTest : public StatesFixture {
protected:
    // Dereferences without a check, so the templates must be written and installed first; tests
    // where null is a possible outcome call Instance() themselves.
    GameContainer& Container() { return *GameContainer::Instance(); }
    // Settings assets for the container's template.
    json WithSettings(bool weakDevice, bool changeFixedDelta) {
        // Both assets must exist before InstallContent, because the returned fields point at them
        // by GUID. As this runs while the arguments of WriteStateTemplates are evaluated, they are
        // also written before the template that refers to them.
        WriteContent("Assets/Settings/Texts.asset", {{"class", "TextsSettings"}, {"fields", {{"PlayerDefaultName", "Hero"}}}});
        WriteContent(
            "Assets/Settings/Devices.asset",
            {{"class", "DeviceSpecificSettingsStorage"},
             {"fields",
              {{"QualityInfos", {{{"QualityName", "Only"}, {"ShouldConsiderWeak", weakDevice}, {"MaxSystemMemory", 1e9}}}}}}});
        // The caller places this object on the container's template as its component fields.
        return {{"_textsSettings", GuidRef("Assets/Settings/Texts.asset")},
                {"_deviceSpecificSettings", {{"_android", GuidRef("Assets/Settings/Devices.asset")}, {"_ios", nullptr}}},
                {"_shouldChangeFixedDeltaTimeInTimeManager", changeFixedDelta}};
    }
};

// Runs with false and true, so a container that ignored the quality entry and gave a fixed answer
// would fail one of the two.
class GameContainerSettingsTest : public GameContainerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GameContainerSettingsTest, SettingsComeFromTheTemplate) {
    const bool weak = GetParam();
    // Passes false for the fixed delta time flag because an empty template yields true; only a
    // value read from the template can give false.
    WriteStateTemplates("GameStateManager", WithSettings(weak, false));
    InstallContent();
    GameContainer* container = GameContainer::Instance();
    ASSERT_NE(container, nullptr);
    ASSERT_NE(container->TextsSettings(), nullptr);
    EXPECT_EQ(container->TextsSettings()->PlayerDefaultName, "Hero");
    ASSERT_NE(container->DeviceSpecificSettings(), nullptr);
    EXPECT_EQ(container->IsWeakDevice(), weak);
    EXPECT_FALSE(container->ShouldChangeFixedDeltaTimeInTimeManager());
    // The statistics take the player's default name from the container's texts.
    EXPECT_EQ(StatisticsManager::Instance().PlayerName(), "Hero");
}

INSTANTIATE_TEST_SUITE_P(WeakAndStrongDevices, GameContainerSettingsTest, ::testing::Bool());

TEST_F(GameContainerTest, AnEmptyTemplateGivesDefaults) {
    WriteStateTemplates();
    InstallContent();
    EXPECT_EQ(Container().TextsSettings(), nullptr);
    EXPECT_EQ(Container().DeviceSpecificSettings(), nullptr);
    EXPECT_FALSE(Container().IsWeakDevice());
    EXPECT_TRUE(Container().ShouldChangeFixedDeltaTimeInTimeManager());
    // The flag can also be set at run time, without any device settings present.
    Container().SetIsWeakDevice(true);
    EXPECT_TRUE(Container().IsWeakDevice());
    // "Player" is the fallback when the container has no texts; with texts the same call gives
    // "Hero".
    EXPECT_EQ(StatisticsManager::Instance().PlayerName(), "Player");
}

TEST_F(GameContainerTest, WithoutALevelTheLevelPropertiesAreNoneAndTheLevelsManagerIsNotCreated) {
    WriteStateTemplates();
    InstallContent();
    CurrentLevelAnalyticsInfo saved;
    saved.LevelNumber = 4;
    saved.Result = "lose";
    // Stored so that the analytics check below has a recognisable value to find when no level is
    // current.
    StatisticsManager::Instance().SetLastLevelAnalyticsInfo(saved);
    EXPECT_EQ(Container().MainCamera(), nullptr);
    EXPECT_EQ(Container().DefaultSpawnObjectsRoot(), nullptr);
    EXPECT_EQ(Container().PlayableGameCenterPoint(), nullptr);
    EXPECT_EQ(Container().CameraController(), nullptr);
    EXPECT_EQ(Container().CurrentLevelAnalyticsInfo(), saved);
    // Comes last on purpose: reading the level properties above must not create the levels manager
    // as a side effect.
    EXPECT_FALSE(TestLevelsManager::HasInstance());
}

TEST_F(GameContainerTest, TheLevelPropertiesFollowTheCurrentLevel) {
    WriteStateTemplates();
    WriteLevelTemplate();
    InstallContent();
    CurrentLevelAnalyticsInfo saved;
    saved.LevelNumber = 4;
    StatisticsManager::Instance().SetLastLevelAnalyticsInfo(saved);
    CurrentLevelAnalyticsInfo current;
    // Level 5 against the stored level 4, so the checks can tell the live analytics from the saved
    // ones.
    current.LevelNumber = 5;
    current.LevelName = "level_5";
    TestLevel& level = MakeCurrentLevel(current);
    CameraController* controller = level.CameraController();
    EXPECT_EQ(Container().CameraController(), controller);
    EXPECT_EQ(Container().MainCamera(), controller->GetGameObject()->GetComponent<engine::Camera>());
    // The centre point is the controller's own transform, not a separate object, so the addresses
    // are compared.
    EXPECT_EQ(Container().PlayableGameCenterPoint(), &controller->GetTransform());
    EXPECT_EQ(Container().DefaultSpawnObjectsRoot(), level.GetTransform().Find("Spawn"));
    EXPECT_EQ(Container().CurrentLevelAnalyticsInfo(), current);

    // A destroyed level counts as none.
    engine::Object::Destroy(level.GetGameObject());
    // Lets the destruction take effect; after it the analytics fall back from level 5 to the
    // stored level 4.
    Frame();
    EXPECT_EQ(Container().CameraController(), nullptr);
    EXPECT_EQ(Container().DefaultSpawnObjectsRoot(), nullptr);
    EXPECT_EQ(Container().CurrentLevelAnalyticsInfo(), saved);
}

TEST_F(GameContainerTest, TheShippedTemplatesMakeBothSingletons) {
    for (const char* name : {"GameStateManager", "GameContainer"}) {
        const std::string path = std::string("Assets/Resources/Prefabs/") + name + ".prefab";
        std::ifstream file(std::string(GAME_CONTENT_DIR) + "/" + path);
        // Stops with the path in the message, since an unopened file would otherwise be copied as
        // empty text and fail less clearly later.
        ASSERT_TRUE(file) << path;
        std::stringstream text;
        text << file.rdbuf();
        // Copied under the same relative path, so the shipped prefab loads through the same route
        // as the written ones.
        WriteText(path, text.str());
    }
    InstallContent();
    ASSERT_NE(GameStateManager::Instance(), nullptr);
    ASSERT_NE(GameContainer::Instance(), nullptr);
    EXPECT_EQ(GameStateManager::Instance()->GameState(), GameState::None);
    EXPECT_TRUE(GameContainer::Instance()->ShouldChangeFixedDeltaTimeInTimeManager());
}

}  // namespace
