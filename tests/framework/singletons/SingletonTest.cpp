/*
 * Checks how each singleton base creates, publishes, replaces and saves its instance, using a
 * small local class derived from each. Plain classes log their hooks through Calls(), while
 * component classes keep counters and marker fields that show where an instance came from. Tests
 * that need content write their templates or assets first, then call InstallContent, and only then
 * read Instance(), since that first read decides which source is used. Saver tests drive frames,
 * pauses and quits through the runtime and compare the counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "framework/singletons/DataSaverMonoBehaviour.h"
#include "framework/singletons/DataSaverSingleton.h"
#include "framework/singletons/ScriptableSingleton.h"
#include "framework/singletons/Singleton.h"
#include "framework/singletons/SingletonMonoBehaviour.h"
#include "framework/singletons/SingletonMonoBehaviourAutoCreate.h"
#include "framework/singletons/SingletonMonoBehaviourResource.h"
#include "tests/support/RuntimeFixture.h"

namespace {

// One log for the whole process, so it outlives a single test; the fixture's constructor empties
// it before each one.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class PlainManager : public Singleton<PlainManager> {
public:
    static constexpr const char* ClassName = "PlainManager";
    void Initialize() override {
        // HasInstance() is recorded inside the hook, so the log shows the order of the hooks and
        // also whether the instance was already published when each ran.
        Calls().push_back(HasInstance() ? "Initialize(has)" : "Initialize");
    }
    void PostInitialize() override {
        Calls().push_back(HasInstance() ? "PostInitialize(has)" : "PostInitialize");
        seenFromPost = &Instance();
    }
    PlainManager* seenFromPost = nullptr;
};

class NosyManager : public Singleton<NosyManager> {
public:
    static constexpr const char* ClassName = "NosyManager";
    // Reads the singleton while it is still being built, which must yield the object under
    // construction and not start a second one.
    void Initialize() override { seenFromInitialize = &Instance(); }
    NosyManager* seenFromInitialize = nullptr;
};

class SceneManagerThing : public SingletonMonoBehaviour<SceneManagerThing> {
    ENGINE_CLASS(SceneManagerThing, SingletonMonoBehaviour<SceneManagerThing>)

public:
    static void DeclareFields(engine::FieldList<SceneManagerThing>& fields) { fields.Add("origin", &SceneManagerThing::origin); }
    void Initialize() override { ++initialized; }
    // Tells the three sources apart: "new" is this default, "template" comes from the prefab's
    // fields, and "scene" is set by hand on a placed component.
    std::string origin = "new";
    int initialized = 0;
};
ENGINE_REGISTER(SceneManagerThing);

class ResourceOnly : public SingletonMonoBehaviourResource<ResourceOnly> {
    ENGINE_CLASS(ResourceOnly, SingletonMonoBehaviourResource<ResourceOnly>)
};
ENGINE_REGISTER(ResourceOnly);

class AutoMade : public SingletonMonoBehaviourAutoCreate<AutoMade> {
    ENGINE_CLASS(AutoMade, SingletonMonoBehaviourAutoCreate<AutoMade>)

public:
    // Re-enters Instance() during creation on purpose; the result is dropped because the logged
    // error is what the test looks for.
    void Initialize() override { Instance(); }
};
ENGINE_REGISTER(AutoMade);

// Implements the start-up interface without any singleton base, so calling its
// CreateInitializeEntity must publish nothing.
class Stranger : public engine::Behaviour, public GameLoading::IGameInitializeEntity {
    ENGINE_CLASS(Stranger, engine::Behaviour)

public:
    bool IsCreated() const override { return false; }
    engine::Task<> LoadingAwait() override { return engine::CompletedTask(); }
    void CreateInitializeEntity() override {}
};
ENGINE_REGISTER(Stranger);

class SavedSettings : public ScriptableSingleton<SavedSettings> {
    ENGINE_CLASS(SavedSettings, ScriptableSingleton<SavedSettings>)

public:
    static void DeclareFields(engine::FieldList<SavedSettings>& fields) { fields.Add("speed", &SavedSettings::speed); }
    float speed = 1;
};
ENGINE_REGISTER(SavedSettings);

class PlainSaver : public DataSaverSingleton<PlainSaver> {
public:
    static constexpr const char* ClassName = "PlainSaver";
    void SaveData() override {
        ++saves;
        // Copies the value at the moment of saving, so a test can tell a save made after a change
        // from one made before it.
        saved = value;
    }
    void LoadData() override { ++loads; }
    int saves = 0;
    int loads = 0;
    int value = 0;
    int saved = 0;
};

class LevelSaver : public DataSaverMonoBehaviour<LevelSaver> {
    ENGINE_CLASS(LevelSaver, DataSaverMonoBehaviour<LevelSaver>)

public:
    void SaveData() override {
        ++saves;
        saved = value;
    }
    void LoadData() override { ++loads; }
    int saves = 0;
    int loads = 0;
    int value = 0;
    int saved = 0;
};
ENGINE_REGISTER(LevelSaver);

class SingletonTest : public RuntimeFixture {
protected:
    SingletonTest() { Calls().clear(); }
    void WriteThingTemplate() {
        // The object name, the component class and the file name all match the class name; call
        // this before InstallContent.
        WriteContent("Assets/Resources/Prefabs/SceneManagerThing.prefab",
                     {{"root", {{"name", "SceneManagerThing"}, {"components", {{{"class", "SceneManagerThing"}, {"fields", {{"origin", "template"}}}}}}}}});
    }
};

TEST_F(SingletonTest, PlainInstanceInitialisesThenPublishesThenPostInitialises) {
    EXPECT_FALSE(PlainManager::HasInstance());
    PlainManager& first = PlainManager::Instance();
    // The first entry has no "(has)", because publishing happens between the two hooks.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Initialize", "PostInitialize(has)"}));
    EXPECT_EQ(first.seenFromPost, &first);
    EXPECT_EQ(&PlainManager::Instance(), &first);
    // A published plain singleton still answers false here, unlike the component singletons, which
    // answer true once made.
    EXPECT_FALSE(first.IsCreated());
}

TEST_F(SingletonTest, ReadingAPlainInstanceFromItsInitializeNeverBuildsASecondOne) {
    NosyManager& manager = NosyManager::Instance();
    EXPECT_EQ(manager.seenFromInitialize, &manager);
    ExpectErrors(1, "NosyManager was read while it was being created");
}

TEST_F(SingletonTest, AFreshRuntimeStartsWithoutInstances) {
    PlainManager::Instance();
    EXPECT_TRUE(PlainManager::HasInstance());
}

TEST_F(SingletonTest, ComponentSingletonPrefersTheSceneObjectThenTheTemplateThenANewObject) {
    WriteThingTemplate();
    InstallContent();
    // The object bears the class name on purpose: a component on an object with another name is
    // passed over, as the next test shows.
    engine::GameObject* placed = engine::GameObject::Create("SceneManagerThing");
    auto* inScene = placed->AddComponent<SceneManagerThing>();
    inScene->origin = "scene";
    // The placed component itself becomes the instance, not a copy. It is initialised once, and
    // its object moves to the scene that survives level loads.
    EXPECT_EQ(SceneManagerThing::Instance(), inScene);
    EXPECT_EQ(inScene->initialized, 1);
    EXPECT_EQ(placed->GetScene(), runtime.Scenes().DontDestroyOnLoadScene());
}

TEST_F(SingletonTest, ComponentSingletonFallsBackToTheTemplate) {
    WriteThingTemplate();
    InstallContent();
    // Holds the right component under the wrong name, so the search must skip it and go on to the
    // template.
    engine::GameObject::Create("SceneManagerThingButMisnamed")->AddComponent<SceneManagerThing>();
    SceneManagerThing* instance = SceneManagerThing::Instance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->origin, "template");
    // The "(Clone)" suffix marks a copy of the prefab; an object made from scratch carries the
    // bare class name.
    EXPECT_EQ(instance->GetGameObject()->GetName(), "SceneManagerThing(Clone)");
}

TEST_F(SingletonTest, ComponentSingletonMakesANewObjectWithoutTemplate) {
    InstallContent();
    SceneManagerThing* instance = SceneManagerThing::Instance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->origin, "new");
    EXPECT_EQ(instance->GetGameObject()->GetName(), "SceneManagerThing");
    EXPECT_TRUE(SceneManagerThing::HasInstance());
    EXPECT_TRUE(instance->IsCreated());
}

TEST_F(SingletonTest, AnAdoptedComponentReplacesTheEarlierInstanceWhichStaysAlive) {
    InstallContent();
    SceneManagerThing* earlier = SceneManagerThing::Instance();
    auto* adopted = engine::GameObject::Create("Holder")->AddComponent<SceneManagerThing>();
    // Publishes this component over the earlier one and initialises it. The earlier object is not
    // destroyed, which the Ref at the end confirms by still being set.
    adopted->CreateInitializeEntity();
    EXPECT_EQ(SceneManagerThing::Instance(), adopted);
    EXPECT_EQ(adopted->initialized, 1);
    EXPECT_TRUE(engine::Ref<SceneManagerThing>(earlier));
}

TEST_F(SingletonTest, CreateInitializeEntityOnAnotherClassLeavesTheSingletonAlone) {
    InstallContent();
    auto* stranger = engine::GameObject::Create("Stranger")->AddComponent<Stranger>();
    stranger->CreateInitializeEntity();
    EXPECT_FALSE(SceneManagerThing::HasInstance());
}

TEST_F(SingletonTest, AResourceSingletonWithoutTemplateIsNeverReportedCreated) {
    InstallContent();
    EXPECT_EQ(ResourceOnly::Instance(), nullptr);
    // Counted before ExpectErrors, because the ExpectErrors(0) further down can hold only if an
    // earlier call uses up the errors it counted. This message is one of the two errors expected.
    EXPECT_EQ(log->Count(engine::LogLevel::Error, "No file in \"Resources/Prefabs/\" for singleton named ResourceOnly"), 1);
    ExpectErrors(2, "");
    // A missing template for this kind of singleton asks the application to quit with exit code 2,
    // where the auto-creating kind would build a new object.
    EXPECT_TRUE(runtime.App().quitRequested);
    EXPECT_EQ(runtime.App().exitCode, 2);
    EXPECT_FALSE(ResourceOnly::HasInstance());
    EXPECT_EQ(ResourceOnly::Instance(), nullptr);  // the holder keeps its empty result: no second error
    ExpectErrors(0);
}

TEST_F(SingletonTest, AResourceSingletonIsACopyOfItsTemplate) {
    WriteContent("Assets/Resources/Prefabs/ResourceOnly.prefab",
                 {{"root", {{"name", "ResourceOnly"}, {"components", {{{"class", "ResourceOnly"}}}}}}});
    InstallContent();
    ResourceOnly* instance = ResourceOnly::Instance();
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(ResourceOnly::HasInstance());
}

TEST_F(SingletonTest, ReadingAComponentInstanceFromInsideItsCreationIsAUsageError) {
    // The nested read inside Initialize logs one error, yet the outer call still completes and
    // publishes, so a later read returns the same object.
    AutoMade* made = AutoMade::Instance();
    ASSERT_NE(made, nullptr);
    ExpectErrors(1, "AutoMade was read from inside its own creation");
    EXPECT_EQ(AutoMade::Instance(), made);
}

TEST_F(SingletonTest, ScriptableSingletonLoadsItsAssetOrFallsBackToADefaultOne) {
    WriteContent("Assets/Resources/SavedSettings.asset", {{"class", "SavedSettings"}, {"fields", {{"speed", 3.5}}}});
    InstallContent();
    ASSERT_NE(SavedSettings::Instance(), nullptr);
    // 3.5 differs from the field's default of 1, so this passes only if the asset's value was
    // applied.
    EXPECT_FLOAT_EQ(SavedSettings::Instance()->speed, 3.5f);
}

TEST_F(SingletonTest, AMissingScriptableSingletonLogsOnceAndUsesDefaults) {
    InstallContent();
    SavedSettings* settings = SavedSettings::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_FLOAT_EQ(settings->speed, 1.0f);
    // The default object is kept after the first failed load; a second read returns it without
    // trying again, hence a single error.
    EXPECT_EQ(SavedSettings::Instance(), settings);
    ExpectErrors(1, "Can't find resource of SavedSettings");
}

TEST_F(SingletonTest, APlainDataSaverLoadsOnceAndSavesAtEveryMoveToTheBackground) {
    PlainSaver& saver = PlainSaver::Instance();
    // Loading is expected once this frame has run, and later pauses must not repeat it.
    Frame();
    EXPECT_EQ(saver.loads, 1);
    runtime.NotifyPause(true);
    runtime.NotifyPause(false);
    runtime.NotifyPause(true);
    runtime.NotifyQuit();
    // Two pauses give two saves: neither the resume nor the quit, which arrives while still
    // paused, adds another.
    EXPECT_EQ(saver.saves, 2);
    EXPECT_EQ(saver.loads, 1);
}

TEST_F(SingletonTest, OnlyThePublishedComponentDataSaverSaves) {
    InstallContent();
    LevelSaver* first = LevelSaver::Instance();
    auto* adopted = engine::GameObject::Create("Adopted")->AddComponent<LevelSaver>();
    // Replaces the first saver before any frame has run, so loading and saving must follow the
    // published instance and not the order of creation.
    adopted->CreateInitializeEntity();
    Frame();
    runtime.NotifyPause(true);
    runtime.NotifyPause(false);
    runtime.NotifyQuit();
    // The pause accounts for the one save; resuming and then quitting adds none.
    EXPECT_EQ(adopted->saves, 1);
    EXPECT_EQ(adopted->loads, 1);
    // The replaced saver is still alive but must stay silent, or two objects would write the same
    // data.
    EXPECT_EQ(first->saves, 0);
}

// The executable pauses right before it quits: a saver made and changed in that last frame,
// before its first frame ran (and the frame hub made with it), must still save.
TEST_F(SingletonTest, DataSaversMadeAndChangedInTheFrameOfAPauseSave) {
    InstallContent();
    // Runs before either saver exists, so no frame passes between their creation and the pause.
    Frame();
    LevelSaver* component = LevelSaver::Instance();
    PlainSaver& plain = PlainSaver::Instance();
    component->value = 7;
    plain.value = 8;
    runtime.NotifyPause(true);
    EXPECT_EQ(component->saves, 1);
    // saved holds what value was during SaveData, so 7 here and 8 below show that the saves came
    // after the changes.
    EXPECT_EQ(component->saved, 7);
    EXPECT_EQ(plain.saves, 1);
    EXPECT_EQ(plain.saved, 8);
}

}  // namespace
