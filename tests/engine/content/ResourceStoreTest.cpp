/*
 * Checks how the store finds, loads and releases content by resource path. SetUp writes one path
 * shared by a prefab and an asset, plus files whose kind or folder keeps them from being found.
 * The tests then go through type filters, refused paths, loads that complete in a later frame, and
 * release, where Unload lets go of an asset, UnloadUnusedAssets picks it for destruction and the
 * next frame removes it. The last test reads plain files from the Data folder.
 */
#include "engine/content/ResourceStore.h"

#include <gtest/gtest.h>

#include "engine/content/Instantiate.h"
#include "engine/core/Routine.h"
#include "tests/engine/content/ContentTestSupport.h"

namespace engine::contenttest {
namespace {

class ResourceStoreTest : public ContentTest {
protected:
    void SetUp() override {
        // One resource path holding a template and a settings asset, as singletons use.
        Write("Assets/Resources/Prefabs/Unit.prefab",
              R"({"guid": "{G1}", "root": {"components": [{"class": "ContentTest.Marker"}, {"class": "ContentTest.Probe"}]}})");
        Write("Assets/Resources/Prefabs/Unit.asset", R"({"guid": "{G2}", "class": "ContentTest.Settings", "fields": {"_count": 1}})");
        Write("Assets/Resources/Config/Other.asset", R"({"guid": "{G3}", "class": "ContentTest.OtherSettings"})");
        // Lies in a folder named Resources, so its being a scene is all that keeps "Level" from
        // loading.
        Write("Assets/Scenes/Resources/Level.scene", R"({"guid": "{G4}", "objects": []})");
        // The reverse case: a loadable kind of file, but in no Resources folder.
        Write("Assets/NotLoadable/Plain.asset", R"({"guid": "{G5}", "class": "ContentTest.Settings"})");
    }
};

TEST_F(ResourceStoreTest, TypeFilterPicksTheMatchingFileAtAPath) {
    auto* root = Store().Load<GameObject>("Prefabs/Unit");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->IsTemplate());
    EXPECT_EQ(root->GetName(), "Unit");
    // A component class finds the template root's component.
    EXPECT_EQ(Store().Load<Probe>("Prefabs/Unit"), root->GetComponent<Probe>());
    EXPECT_EQ(Store().Load<Marker>("Prefabs/Unit"), root->GetComponent<Marker>());
    // Each GameObject's first component is its Transform, so the general Component type finds that
    // before Marker or Probe.
    EXPECT_EQ(Store().Load<Component>("Prefabs/Unit"), &root->GetTransform());
    auto* settings = Store().Load<Settings>("Prefabs/Unit");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->_count, 1);
    // A GameObject is no Asset, so this filter passes over the prefab at the same path.
    EXPECT_EQ(Store().Load<Asset>("Prefabs/Unit"), settings);
    // The base object type takes the first file in path order: ".asset" sorts before ".prefab".
    EXPECT_EQ(Store().Load<Object>("Prefabs/Unit"), settings);

    // The file is there but holds another class, which gives null just as an absent file does.
    EXPECT_EQ(Store().Load<Settings>("Config/Other"), nullptr);
    EXPECT_NE(Store().Load<OtherSettings>("Config/Other"), nullptr);
    EXPECT_EQ(Store().Load<TextAsset>("Prefabs/Unit"), nullptr);
    EXPECT_EQ(Store().Load<Object>("Level"), nullptr);  // scenes are no resources
    EXPECT_EQ(Store().Load<Object>("Plain"), nullptr);   // outside "Resources/"
    EXPECT_EQ(Store().Load<Object>("Prefabs/Missing"), nullptr);
    // Resource paths carry no extension; with one, the name matches nothing.
    EXPECT_EQ(Store().Load<Object>("Prefabs/Unit.prefab"), nullptr);
    // Absent is not an error here: callers name what they missed.
    ExpectNoErrors();
}

TEST_F(ResourceStoreTest, UnsafePathsAreRefusedWithOneErrorLineEach) {
    struct Case {
        std::string path;
        std::string line;
    };
    // The NUL case passes its length because a plain literal would end at the NUL: 12 characters
    // of "Prefabs/Unit", the NUL and "x" make 14. The expected line shows the NUL as a backslash
    // and a zero.
    const std::vector<Case> cases = {
        {"../Prefabs/Unit", "Refused resource path '../Prefabs/Unit': contains a '..' part"},
        {"Prefabs/../../etc/passwd", "Refused resource path 'Prefabs/../../etc/passwd': contains a '..' part"},
        {"/etc/passwd", "Refused resource path '/etc/passwd': is absolute"},
        {"Prefabs\\Unit", "Refused resource path 'Prefabs\\Unit': contains a backslash"},
        {std::string("Prefabs/Unit\0x", 14), "Refused resource path 'Prefabs/Unit\\0x': contains a NUL character"},
        {"", "Refused resource path '': the path is empty"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.line);
        // ExpectErrors compares the whole log, so the line of the case before must go first.
        ClearLog();
        EXPECT_EQ(Store().Load<Object>(test.path), nullptr);
        ExpectErrors({test.line});
    }
    ClearLog();
    // The path would lead back to a file that exists; it is refused for its ".." part all the
    // same.
    EXPECT_EQ(Database().LoadProjectPath("Assets/../Assets/Resources/Prefabs/Unit.prefab"), nullptr);
    ExpectErrors({"Refused content path 'Assets/../Assets/Resources/Prefabs/Unit.prefab': contains a '..' part"});
    ClearLog();
    // ".." inside a name is no parent step.
    EXPECT_EQ(Store().Load<Object>("Prefabs/Unit..x"), nullptr);
    ExpectNoErrors();
}

// The coroutine keeps references to its arguments across the wait, so store, steps and result have
// to outlive the task. The caller declares its locals before the task for that reason.
Task<> AwaitLoad(ResourceStore& store, std::vector<std::string>& steps, Object*& result) {
    steps.push_back("start");
    result = co_await store.LoadAsync("Prefabs/Unit", GameObject::StaticClass());
    steps.push_back("resumed in frame " + std::to_string(Runtime::Current().GetTime().FrameCount()));
}

TEST_F(ResourceStoreTest, AsyncLoadCompletesInALaterFrameNeverInsideTheCall) {
    Task<Object*> task = Store().LoadAsync("Prefabs/Unit", GameObject::StaticClass());
    Object* byCallback = nullptr;
    // No frame has this number, so it stands for "not called yet".
    long callbackFrame = -1;
    Store().LoadAsync("Prefabs/Unit", Probe::StaticClass(), [&](Object* result) {
        byCallback = result;
        callbackFrame = GetRuntime().GetTime().FrameCount();
    });
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(callbackFrame, -1);
    // Nothing was read yet either: the load happens at completion.
    EXPECT_FALSE(Database().IsCached(Guid(1)));

    // A single frame completes both requests, so the callback sees frame 1.
    GetRuntime().RunFrame();
    ASSERT_TRUE(task.IsCompleted());
    auto* root = Store().Load<GameObject>("Prefabs/Unit");
    EXPECT_EQ(task.Result(), root);
    EXPECT_EQ(callbackFrame, 1);
    // The type filter holds for async loads too: asked for Probe, the callback gets the component,
    // not the template root.
    EXPECT_EQ(byCallback, root->GetComponent<Probe>());
    ExpectNoErrors();
}

TEST_F(ResourceStoreTest, AsyncLoadStartedBeforeTheRoutinePhaseStillWaitsForTheNextFrame) {
    // Started from a first-frame hook, i.e. before this frame's routine phase and queue drain.
    class Starter : public Behaviour {
    public:
        void Start() override {
            // Asked for within frame 1, ahead of the point where that frame handles waiting loads;
            // the task must still be open when the frame ends, so that timing does not depend on
            // where a caller runs.
            task = Runtime::Current().Service<ResourceStore>().LoadAsync("Config/Other", OtherSettings::StaticClass());
            startFrame = Runtime::Current().GetTime().FrameCount();
        }
        Task<Object*> task;
        long startFrame = 0;
    };
    GameObject* host = GameObject::Create("Host");
    auto* starter = CurrentObjects().Create<Starter>();
    host->AttachComponent(starter);
    GetRuntime().RunFrame();
    EXPECT_EQ(starter->startFrame, 1);
    EXPECT_FALSE(starter->task.IsCompleted());
    GetRuntime().RunFrame();
    ASSERT_TRUE(starter->task.IsCompleted());
    EXPECT_EQ(starter->task.Result(), Store().Load<OtherSettings>("Config/Other"));
}

TEST_F(ResourceStoreTest, AwaitingTaskResumesAfterCompletion) {
    std::vector<std::string> steps;
    Object* result = nullptr;
    Task<> waiter = AwaitLoad(Store(), steps, result);
    // The coroutine runs up to its first wait inside the call, so "start" is there before any
    // frame.
    EXPECT_EQ(steps, std::vector<std::string>{"start"});
    // Bounded, so a waiter that never resumes fails the test instead of hanging it.
    for (int i = 0; i < 3 && !waiter.IsCompleted(); ++i) GetRuntime().RunFrame();
    ASSERT_TRUE(waiter.IsCompleted());
    EXPECT_EQ(result, Store().Load<GameObject>("Prefabs/Unit"));
    // Completed in frame 1's routine phase; its waiter resumes in the next one.
    EXPECT_EQ(steps, (std::vector<std::string>{"start", "resumed in frame 2"}));
}

TEST_F(ResourceStoreTest, AsyncLoadOfAMissingOrRefusedPathCompletesEmpty) {
    Task<Object*> missing = Store().LoadAsync("Prefabs/Missing", Object::StaticClass());
    Task<Object*> refused = Store().LoadAsync("../x", Object::StaticClass());
    // A refusal is logged during the call, but the task still completes with null a frame later,
    // so callers handle both cases alike.
    ExpectErrors({"Refused resource path '../x': contains a '..' part"});
    EXPECT_FALSE(refused.IsCompleted());
    GetRuntime().RunFrame();
    ASSERT_TRUE(missing.IsCompleted() && refused.IsCompleted());
    EXPECT_EQ(missing.Result(), nullptr);
    EXPECT_EQ(refused.Result(), nullptr);
}

TEST_F(ResourceStoreTest, UnloadedAssetIsReadAgainAndDestroyedByUnloadUnused) {
    auto* first = Store().Load<Settings>("Prefabs/Unit");
    ASSERT_NE(first, nullptr);
    // Marks this instance: one read afresh from the file has 0 here.
    first->runState = 5;
    // A Ref turns false once its object is destroyed, so it can be asked afterwards when the raw
    // pointer can't.
    const Ref<Settings> handle(first);
    EXPECT_TRUE(Store().Unload(first));
    auto* second = Store().Load<Settings>("Prefabs/Unit");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->runState, 0);
    // Released, but alive until unused assets are unloaded and the frame flushes.
    EXPECT_TRUE(handle);
    // Returns how many assets it picked for destruction; the handle stays true until the frame
    // below has run.
    EXPECT_EQ(Store().UnloadUnusedAssets(), 1);
    GetRuntime().RunFrame();
    EXPECT_FALSE(handle);
    // The instance still in use was left alone and stays cached.
    EXPECT_EQ(Store().Load<Settings>("Prefabs/Unit"), second);
    // Nothing was marked: the next pass destroys nothing.
    EXPECT_EQ(Store().UnloadUnusedAssets(), 0);
    ExpectNoErrors();
}

TEST_F(ResourceStoreTest, ReleasedTemplateOutlivesItsLiveCopies) {
    auto* unit = Store().Load<GameObject>("Prefabs/Unit");
    ASSERT_NE(unit, nullptr);
    const Ref<GameObject> handle(unit);
    GameObject* copy = Instantiate(*unit);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(Store().Unload(unit));
    // The template was released, but its live copy still counts as a use, so nothing is picked.
    EXPECT_EQ(Store().UnloadUnusedAssets(), 0);
    GetRuntime().RunFrame();
    EXPECT_TRUE(handle);
    // Destroy takes effect in the frame that follows, so one has to run before the template counts
    // as unused.
    Object::Destroy(copy);
    GetRuntime().RunFrame();
    EXPECT_EQ(Store().UnloadUnusedAssets(), 1);
    GetRuntime().RunFrame();
    EXPECT_FALSE(handle);
    ExpectNoErrors();
}

TEST_F(ResourceStoreTest, UnloadOfSomethingThatIsNoLoadedAssetIsRefused) {
    GameObject* live = GameObject::Create("Live");
    auto* root = Store().Load<GameObject>("Prefabs/Unit");
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(Store().Unload(live));
    // A component found through Load is part of an asset, not the asset itself; just the template
    // root can be released. The message names its GameObject.
    EXPECT_FALSE(Store().Unload(root->GetComponent<Probe>()));
    EXPECT_FALSE(Store().Unload(nullptr));
    ExpectErrors({"Unload: 'Live' is not a loaded asset", "Unload: 'Unit' is not a loaded asset",
                  "Unload: nothing is not a loaded asset"});
}

TEST_F(ResourceStoreTest, DataFolderFilesAreReadWholeWithoutTheBom) {
    // The literal is split because a hex escape takes every hex digit after it: "\xBF" directly
    // followed by "abc" would be read as one number.
    WriteRaw("Data/guids", "\xEF\xBB\xBF" "abc\n");
    EXPECT_EQ(Store().DataFolder(), Root() / "Data");
    EXPECT_TRUE(Store().DataFileExists("guids"));
    EXPECT_FALSE(Store().DataFileExists("other"));
    // The three BOM bytes are gone, the line end is kept.
    EXPECT_EQ(Store().ReadDataFile("guids"), std::optional<std::string>("abc\n"));
    EXPECT_EQ(Store().ReadDataFile("other"), std::nullopt);
    ExpectNoErrors();
    // An absent file and a refused path both give nullopt; the refusal also logs a line, while
    // "other" above left the log empty.
    EXPECT_EQ(Store().ReadDataFile("../BuildSettings.json"), std::nullopt);
    ExpectErrors({"Refused data file '../BuildSettings.json': contains a '..' part"});
}

}  // namespace
}  // namespace engine::contenttest
