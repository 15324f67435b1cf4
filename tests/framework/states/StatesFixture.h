#pragma once
// Content for the game-state tests: the two mandatory templates, a level template with a
// camera controller ("Default" and "ShopCharacter" presets, a camera, a spawn root) and
// helpers that make a level current. Built on RuntimeFixture (manual clock, captured log).
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/Instantiate.h"
#include "engine/content/ResourceStore.h"
#include "framework/states/GameContainer.h"
#include "framework/states/GameStateManager.h"
#include "tests/framework/levels/TestLevels.h"
#include "tests/support/RuntimeFixture.h"

class StatesFixture : public RuntimeFixture {
protected:
    using json = nlohmann::json;

    // `managerClass` lets a test put a subclass on the manager's template.
    void WriteStateTemplates(const std::string& managerClass = "GameStateManager", json containerFields = json::object()) {
        WriteContent("Assets/Resources/Prefabs/GameStateManager.prefab",
                     {{"root", {{"name", "GameStateManager"}, {"components", {{{"class", managerClass}}}}}}});
        WriteContent(
            "Assets/Resources/Prefabs/GameContainer.prefab",
            {{"root", {{"name", "GameContainer"}, {"components", {{{"class", "GameContainer"}, {"fields", containerFields}}}}}}});
    }

    void WriteLevelTemplate() {
        WriteContent(
            "Assets/Resources/Levels/Level.prefab",
            {{"root",
              {{"name", "Level"},
               {"components",
                {{{"class", "TestLevel"},
                  {"fields", {{"_cameraController", LocalRef("controller")}, {"_spawnObjectsRoot", LocalRef("spawn")}}}}}},
               {"children",
                {{{"name", "LevelCamera"},
                  {"components",
                   {{{"class", "Camera"}, {"id", "camera"}},
                    {{"class", "CameraController"},
                     {"id", "controller"},
                     {"fields",
                      {{"cameraInfos", {{{"Type", "Default"}}, {{"Type", "ShopCharacter"}}}},
                       {"currentCamera", LocalRef("camera")}}}}}}},
                 {{"name", "Spawn"}, {"id", "spawn"}},
                 {{"name", "LevelTarget"}}}}}}});
    }

    GameStateManager& States() { return *GameStateManager::Instance(); }

    // A copy of the level template made current, its camera on "Default" following "LevelTarget".
    TestLevel& MakeCurrentLevel(CurrentLevelAnalyticsInfo analytics = {}) {
        auto* prefab = runtime.Service<engine::ResourceStore>().Load<engine::GameObject>("Levels/Level");
        auto* level = engine::Instantiate(*prefab)->GetComponent<TestLevel>();
        level->CameraController()->SetNewCameraInfo("Default");
        level->CameraController()->SetCurrentTarget(level->GetTransform().Find("LevelTarget"));
        TestLevelsManager::Instance()->SetCurrentLevel(level, std::move(analytics));
        return *level;
    }
};
