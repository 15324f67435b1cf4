/*
 * Checks when a state's entity shows and hides, and what that does to the level camera. Adopt()
 * installs the content, copies the entity from its template and publishes it, after which Go()
 * changes the state. Hiding happens within the state change, while showing is queued until the
 * late phase of the frame, so tests look both before and after Frame(). Camera tests make a level
 * current and compare its target and preset with those noted beforehand.
 */
#include "framework/states/GameStateEntity.h"

#include <string>
#include <vector>

#include "tests/framework/states/StatesFixture.h"

namespace {

class ShopStateEntity : public GameStateEntity<ShopStateEntity> {
    ENGINE_CLASS(ShopStateEntity, GameStateEntity<ShopStateEntity>)

public:
    void Show() override {
        ++shows;
        ++showsOfAll;
        // The base call does the real showing; without it the counters would rise while the entity
        // stayed hidden.
        GameStateEntity::Show();
    }
    int shows = 0;
    // Outlives the entities, for tests that destroy one.
    static inline int showsOfAll = 0;
};
ENGINE_REGISTER(ShopStateEntity);

class GameStateEntityTest : public StatesFixture {
protected:
    void SetUp() override {
        // Static, so it would carry over from the previous test.
        ShopStateEntity::showsOfAll = 0;
        WriteStateTemplates();
        WriteLevelTemplate();
        // Written but not installed here: Adopt() installs, which lets a test replace this
        // template first with fields of its own.
        WriteEntityTemplate(json::object());
    }

    // The entity of the Shop state, with a state object and a camera point of its own.
    void WriteEntityTemplate(json fields) {
        // Set after the caller's fields arrive, so a test cannot change the state or the state
        // object, only add to them.
        fields["_gameState"] = static_cast<int>(GameState::Shop);
        fields["_stateObject"] = LocalRef("state");
        // Checks for the key, not the value: a test that passes an explicit null keeps it and gets
        // an entity with no camera point.
        if (!fields.contains("_cameraPoint")) fields["_cameraPoint"] = LocalRef("point");
        WriteContent("Assets/Resources/StateEntities/ShopStateEntity.prefab",
                     {{"root",
                       {{"name", "ShopStateEntity"},
                        {"components", {{{"class", "ShopStateEntity"}, {"fields", fields}}}},
                        {"children", {{{"name", "StateObject"}, {"id", "state"}}, {{"name", "ShopPoint"}, {"id", "point"}}}}}}});
    }

    // Adopted from a copy of its template, as the start-up step does.
    ShopStateEntity& Adopt() {
        // Has to come before the singletons and the prefab are asked for, since all of them load
        // from the installed content.
        InstallContent();
        GameStateManager::Instance();
        GameContainer::Instance();
        auto* prefab = runtime.Service<engine::ResourceStore>().Load<engine::GameObject>("StateEntities/ShopStateEntity");
        auto* entity = engine::Instantiate(*prefab)->GetComponent<ShopStateEntity>();
        // Publishes this copy as ShopStateEntity::Instance(), replacing any entity adopted earlier
        // in the same test.
        entity->CreateInitializeEntity();
        return *entity;
    }
    static bool Shown(const ShopStateEntity& entity) {
        return entity.IsActive() && entity.GetTransform().Find("StateObject")->GetGameObject()->ActiveSelf();
    }
    static bool Hidden(const ShopStateEntity& entity) {
        // Not simply the negation of Shown: when the entity and its state object disagree, both
        // helpers return false and the test fails either way.
        return !entity.IsActive() && !entity.GetTransform().Find("StateObject")->GetGameObject()->ActiveSelf();
    }
    void Go(GameState state) { States().SetGameState(state); }
};

TEST_F(GameStateEntityTest, StartsHiddenShowsInTheLatePhaseAndHidesAtOnce) {
    ShopStateEntity& entity = Adopt();
    EXPECT_EQ(ShopStateEntity::Instance(), &entity);
    EXPECT_TRUE(Hidden(entity));
    Go(GameState::Shop);
    EXPECT_TRUE(Hidden(entity)) << "the show waits for the late phase";
    Frame();
    EXPECT_TRUE(Shown(entity));
    Go(GameState::Menu);
    // No frame has passed since the change, so this proves the hide is immediate; the check after
    // Frame() proves that no late show undoes it.
    EXPECT_TRUE(Hidden(entity));
    Frame();
    EXPECT_TRUE(Hidden(entity));
    EXPECT_EQ(entity.shows, 1);
}

TEST_F(GameStateEntityTest, ChangesWithinOneFrameEndItShownExactlyWhenItsStateIsCurrent) {
    struct Case {
        const char* name;
        std::vector<GameState> changes;
        bool shown;
        int shows;
    };
    // Every change within a case happens before one Frame(). Shop, Menu, Shop enters the state
    // twice but must give one show, and Shop, Menu must give none even though a show was queued.
    const std::vector<Case> cases = {
        {"to its state and away again", {GameState::Shop, GameState::Menu}, false, 0},
        {"away and back", {GameState::Shop, GameState::Menu, GameState::Shop}, true, 1},
        {"back and forth twice", {GameState::Shop, GameState::Guns, GameState::Shop, GameState::Menu, GameState::Shop}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh entity for each case, so shows starts from 0 again.
        ShopStateEntity& entity = Adopt();
        for (GameState state : c.changes) Go(state);
        Frame();
        EXPECT_EQ(Shown(entity), c.shown);
        EXPECT_EQ(Hidden(entity), !c.shown);
        EXPECT_EQ(entity.shows, c.shows);
        // Leaves Shop before the next case; setting a state that is already current does nothing,
        // so its first change would otherwise be lost.
        Go(GameState::None);
        Frame();
    }
}

TEST_F(GameStateEntityTest, LeavingAndReturningWhileShownHidesThenShowsAgain) {
    ShopStateEntity& entity = Adopt();
    Go(GameState::Shop);
    Frame();
    Go(GameState::Menu);
    Go(GameState::Shop);
    // Returning in the same frame does not cancel the hide: the entity is hidden at once and shown
    // again later, which brings shows to 2.
    EXPECT_TRUE(Hidden(entity));
    Frame();
    EXPECT_TRUE(Shown(entity));
    EXPECT_EQ(entity.shows, 2);
}

TEST_F(GameStateEntityTest, AnEntityDestroyedBeforeItsShowIsLeftAlone) {
    ShopStateEntity& entity = Adopt();
    TestLevel& level = MakeCurrentLevel();
    CameraController& camera = *level.CameraController();
    engine::Transform* levelTarget = camera.CurrentTarget();
    const engine::Ref<ShopStateEntity> ref(&entity);
    Go(GameState::Shop);
    // Falls between the queued show and the frame that would run it, so the queue must notice that
    // its target is gone.
    engine::Object::DestroyImmediate(entity.GetGameObject());
    Frame();
    EXPECT_FALSE(ref);
    // Uses the static counter because the entity and its own shows field no longer exist.
    EXPECT_EQ(ShopStateEntity::showsOfAll, 0) << "the queued show found no entity";
    EXPECT_EQ(camera.CurrentTarget(), levelTarget);
    // Its state coming round again reaches nothing.
    Go(GameState::Menu);
    Go(GameState::Shop);
    Frame();
    EXPECT_EQ(ShopStateEntity::showsOfAll, 0);
    EXPECT_EQ(camera.CurrentTarget(), levelTarget);
    // A destroyed entity leaves null behind; reading the instance does not build another from the
    // template, though that is still installed.
    EXPECT_EQ(ShopStateEntity::Instance(), nullptr);
}

TEST_F(GameStateEntityTest, ShowMovesTheLevelCameraAndHideGivesItsTargetBack) {
    ShopStateEntity& entity = Adopt();
    TestLevel& level = MakeCurrentLevel();
    CameraController& camera = *level.CameraController();
    engine::Transform* levelTarget = camera.CurrentTarget();
    Go(GameState::Shop);
    Frame();
    EXPECT_EQ(camera.CurrentTarget(), entity.GetTransform().Find("ShopPoint"));
    Go(GameState::Menu);
    // Read without a frame in between: the target goes back as part of the immediate hide.
    EXPECT_EQ(camera.CurrentTarget(), levelTarget);
    EXPECT_EQ(camera.CurrentCameraInfo()->Type, "Default") << "no camera type is set, so the preset stays";
}

TEST_F(GameStateEntityTest, ACameraTypeSwitchesThePresetOnlyWhenItDiffers) {
    // Replaces the template from SetUp, which works because nothing is installed until Adopt().
    WriteEntityTemplate({{"_cameraType", "ShopCharacter"}, {"_cameraPoint", nullptr}});
    Adopt();
    CameraController& camera = *MakeCurrentLevel().CameraController();
    engine::Transform* levelTarget = camera.CurrentTarget();
    Go(GameState::Shop);
    Frame();
    EXPECT_EQ(camera.CurrentCameraInfo()->Type, "ShopCharacter");
    EXPECT_EQ(camera.CurrentTarget(), levelTarget) << "without a camera point the target stays";
    Go(GameState::Menu);
    // Unlike the target, the preset is not restored on leaving, so the next user of the camera has
    // to choose its own.
    EXPECT_EQ(camera.CurrentCameraInfo()->Type, "ShopCharacter") << "hiding does not switch back";
    EXPECT_EQ(camera.CurrentTarget(), levelTarget);
}

TEST_F(GameStateEntityTest, TheCameraStaysWhenTheEntityMustNotChangeIt) {
    // The template has both a camera type and, by default, a camera point, so an unchanged camera
    // can only be due to the flag.
    WriteEntityTemplate({{"_shouldChangeCamera", false}, {"_cameraType", "ShopCharacter"}});
    Adopt();
    CameraController& camera = *MakeCurrentLevel().CameraController();
    engine::Transform* levelTarget = camera.CurrentTarget();
    Go(GameState::Shop);
    Frame();
    EXPECT_EQ(camera.CurrentCameraInfo()->Type, "Default");
    EXPECT_EQ(camera.CurrentTarget(), levelTarget);
}

TEST_F(GameStateEntityTest, WithoutALevelTheCameraIsLeftAndALaterLevelIsNotTouched) {
    ShopStateEntity& entity = Adopt();
    Go(GameState::Shop);
    Frame();
    EXPECT_TRUE(Shown(entity));
    // The level appears after the show, so the entity never took a target from this camera and has
    // none to give back.
    CameraController& camera = *MakeCurrentLevel().CameraController();
    engine::Transform* levelTarget = camera.CurrentTarget();
    Go(GameState::Menu);
    EXPECT_EQ(camera.CurrentTarget(), levelTarget);
}

TEST_F(GameStateEntityTest, HidingAfterTheLevelWasReplacedTouchesNoCamera) {
    Adopt();
    TestLevel& first = MakeCurrentLevel();
    Go(GameState::Shop);
    Frame();
    engine::Object::Destroy(first.GetGameObject());
    // The second level becomes current before the frame that clears away the first, so the entity
    // still remembers a target from a camera that is no longer the current one.
    CameraController& camera = *MakeCurrentLevel().CameraController();
    engine::Transform* levelTarget = camera.CurrentTarget();
    Frame();
    Go(GameState::Menu);
    // Giving the remembered target to the new camera would leave it following an object of the
    // destroyed level.
    EXPECT_EQ(camera.CurrentTarget(), levelTarget);
}

}  // namespace
