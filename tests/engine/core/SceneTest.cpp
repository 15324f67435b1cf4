// Scenes: asynchronous loading and unloading over frames, the kept-alive set, lookups and the
// active scene.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

using Lines = std::vector<std::string>;

class SceneTest : public CoreTest {
protected:
    SceneTest() {
        // The position in this list is the build index: 0 is Loading, 1 is Main and 2 is Extra,
        // and any other number is a bad request.
        scenes().SetBuildList({"Scenes/Loading.scene.json", "Scenes/Main.scene.json", "Scenes/Extra.scene.json"});
        // Each scene holds "<Name>Root" with a child "<Name>Child", both with a probe.
        scenes().SetLoader([this](const std::string&, Scene& scene) {
            // Counts calls of the loader, so tests can tell whether a scene's contents were built
            // at all, and how often.
            ++loads;
            GameObject* root = GameObject::CreateTemplate(scene.Name() + "Root");
            root->AddComponent<Probe>();
            GameObject* child = GameObject::CreateTemplate(scene.Name() + "Child");
            child->AddComponent<Probe>();
            child->GetTransform().SetParent(&root->GetTransform());
            // The tree is complete, child included, before it enters the scene. Its hooks then run
            // parent first: Awake and OnEnable of the root, then those of the child.
            root->BringToLife(&scene, nullptr);
            return true;
        });
        host = MakeProbe("host");
        Frame(0);
        journal().lines.clear();
    }
    SceneManager& scenes() { return runtime.Scenes(); }
    // Returns null when no loaded scene has that name, which is how tests see that a scene is
    // gone.
    Scene* FindLoaded(const std::string& name) {
        for (Scene* scene : scenes().LoadedScenes())
            if (scene->Name() == name) return scene;
        return nullptr;
    }

    Probe* host = nullptr;
    int loads = 0;
};

// The operation is shared by value, so it lives as long as the routine does, even if the test lets
// go of its own pointer.
Routine NoticeDone(std::shared_ptr<AsyncOperation> operation) {
    // Named, not built inside the co_await: g++ 12 destroys a lambda with owning captures
    // that is a temporary of a co_await expression twice.
    WaitUntil done{[operation] { return operation->IsDone(); }};
    // The condition is polled in the routine phase, so "loader.done" marks the place in the frame
    // where a waiting loader first learns of the end.
    co_await done;
    TheJournal().Add("loader.done");
}

TEST_F(SceneTest, LoadProgressRisesToNineTenthsThenCompletes) {
    auto operation = scenes().LoadSceneAsync(1, LoadSceneMode::Additive);
    int completed = 0;
    // Subscribing after the call is early enough, because the load takes frames and cannot
    // complete inside LoadSceneAsync.
    operation->Completed.Add([&] { ++completed; });
    EXPECT_FLOAT_EQ(operation->Progress(), 0);
    std::vector<float> progress;
    std::vector<bool> done;
    for (int i = 0; i < 4; ++i) {
        Frame(0);
        progress.push_back(operation->Progress());
        done.push_back(operation->IsDone());
    }
    // The values are read after each frame: 0.5, then 0.9, then 1 when the scene is activated in
    // the third frame. They are compared exactly, so they must be set as such and not added up in
    // steps.
    EXPECT_EQ(progress, (std::vector<float>{0.5f, 0.9f, 1.0f, 1.0f}));
    EXPECT_EQ(done, (std::vector<bool>{false, false, true, true}));
    // The fourth frame runs with the load already finished and must not announce it a second time.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(loads, 1);
    ASSERT_NE(FindLoaded("Main"), nullptr);
    EXPECT_EQ(FindLoaded("Main")->BuildIndex(), 1);
}

TEST_F(SceneTest, HeldBackActivationHoldsAtNineTenthsUntilAllowed) {
    for (SceneActivationTiming timing : {SceneActivationTiming::FrameStart, SceneActivationTiming::RoutinePhase}) {
        SCOPED_TRACE(timing == SceneActivationTiming::FrameStart ? "FrameStart" : "RoutinePhase");
        scenes().SetActivationTiming(timing);
        // The count carries over from the round before, while the checks below expect it to start
        // from zero.
        loads = 0;
        auto operation = scenes().LoadSceneAsync(2, LoadSceneMode::Additive);
        // Asked for before the first frame, so the load never gets the chance to activate.
        operation->SetAllowSceneActivation(false);
        std::vector<float> progress;
        for (int i = 0; i < 6; ++i) {
            Frame(0);
            progress.push_back(operation->Progress());
        }
        EXPECT_EQ(progress, (std::vector<float>{0.5f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f}));
        EXPECT_FALSE(operation->IsDone());
        // While it is held, the loader has not even been called: 0.9 means ready to activate, with
        // no objects built yet.
        EXPECT_EQ(loads, 0);
        EXPECT_EQ(scenes().FindActiveObject("ExtraRoot"), nullptr);

        operation->SetAllowSceneActivation(true);
        // A single frame is enough, because everything before the activation was already done.
        Frame(0);
        EXPECT_TRUE(operation->IsDone());
        EXPECT_EQ(loads, 1);
        EXPECT_NE(scenes().FindActiveObject("ExtraRoot"), nullptr);
        // Unloaded so that the next timing starts without an "ExtraRoot", whose absence is checked
        // while the load is held. The unload itself takes the following frame.
        scenes().UnloadSceneAsync(FindLoaded("Extra"));
        Frame(0);
    }
}

TEST_F(SceneTest, BothActivationTimingsReachDoneAfterTheSameProgressFrames) {
    for (SceneActivationTiming timing : {SceneActivationTiming::FrameStart, SceneActivationTiming::RoutinePhase}) {
        SCOPED_TRACE(timing == SceneActivationTiming::FrameStart ? "FrameStart" : "RoutinePhase");
        scenes().SetActivationTiming(timing);
        auto operation = scenes().LoadSceneAsync(2, LoadSceneMode::Additive);
        std::vector<bool> done;
        for (int i = 0; i < 3; ++i) {
            Frame(0);
            done.push_back(operation->IsDone());
        }
        // The timings differ only in where inside the third frame the scene is activated. Seen
        // from outside, after the frame, both are done at the same moment.
        EXPECT_EQ(done, (std::vector<bool>{false, false, true}));
        scenes().UnloadSceneAsync(FindLoaded("Extra"));
        Frame(0);
    }
}

TEST_F(SceneTest, FrameStartActivationRunsTheScenesFirstFrameBeforeTheLoaderSeesDone) {
    scenes().SetActivationTiming(SceneActivationTiming::FrameStart);
    auto operation = scenes().LoadSceneAsync(1, LoadSceneMode::Additive);
    runtime.Routines().Start(host, NoticeDone(operation));
    // Two frames bring the load to the point of activation, and the journal is cleared so that
    // only the third frame is compared.
    Frames(2, 0);
    journal().lines.clear();
    Frame(0);
    // Activation comes before the updates, so the new probes get Awake, Start, Update and
    // LateUpdate in this very frame. The loader polls only in the routine phase and sees the end
    // after the scene's first Update.
    EXPECT_EQ(journal().lines, (Lines{"MainRoot.Awake", "MainRoot.OnEnable", "MainChild.Awake", "MainChild.OnEnable",
                                      "MainRoot.Start", "MainChild.Start", "host.Update", "MainRoot.Update",
                                      "MainChild.Update", "loader.done", "host.LateUpdate", "MainRoot.LateUpdate",
                                      "MainChild.LateUpdate"}));
}

TEST_F(SceneTest, RoutinePhaseActivationLetsTheLoaderSeeDoneBeforeTheScenesFirstFrame) {
    scenes().SetActivationTiming(SceneActivationTiming::RoutinePhase);
    auto operation = scenes().LoadSceneAsync(1, LoadSceneMode::Additive);
    runtime.Routines().Start(host, NoticeDone(operation));
    Frames(2, 0);
    journal().lines.clear();
    Frame(0);
    // Activation comes after host.Update, in time for the loader's poll. The new probes are awake
    // but get no Start, Update or LateUpdate in this frame, so a loader can still prepare them.
    EXPECT_EQ(journal().lines, (Lines{"host.Update", "MainRoot.Awake", "MainRoot.OnEnable", "MainChild.Awake",
                                      "MainChild.OnEnable", "loader.done", "host.LateUpdate"}));
    journal().lines.clear();
    Frame(0);
    // Start opens the next frame for the new probes, ahead of their first Update.
    EXPECT_EQ(journal().With("MainRoot.").front(), "MainRoot.Start");
}

TEST_F(SceneTest, UnloadDestroysTheScenesObjectsButNotKeptAliveOnes) {
    // The returned operation is dropped at once; the load has to go on without anyone holding it.
    scenes().LoadSceneAsync(1, LoadSceneMode::Additive);
    Frames(3, 0);
    Scene* main = FindLoaded("Main");
    ASSERT_NE(main, nullptr);
    GameObject* keeper = GameObject::CreateTemplate("Keeper");
    keeper->AddComponent<Probe>();
    // Placed in Main directly, since GameObject::Create would put it into the active scene, which
    // an additive load does not change. Only an object that belonged to Main shows that the move
    // is what saves it.
    keeper->BringToLife(main, nullptr);
    Ref<GameObject> keeperRef(keeper);
    Ref<GameObject> rootRef(scenes().FindActiveObject("MainRoot"));
    Ref<GameObject> childRef(scenes().FindActiveObject("MainChild"));
    ASSERT_TRUE(rootRef && childRef);
    EXPECT_EQ(keeper->GetScene(), main);
    scenes().MoveToDontDestroyOnLoad(keeper);
    EXPECT_EQ(keeper->GetScene(), scenes().DontDestroyOnLoadScene());
    // Cleared after the move, so the counts below concern the unload alone.
    journal().lines.clear();

    auto operation = scenes().UnloadSceneAsync(main);
    EXPECT_TRUE(rootRef) << "unloading happens at the start of the next frame";
    Frame(0);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(keeperRef);
    EXPECT_EQ(FindLoaded("Main"), nullptr);
    EXPECT_EQ(journal().CountOf("MainRoot.OnDestroy"), 1);
    EXPECT_EQ(journal().CountOf("MainChild.OnDestroy"), 1);
    EXPECT_EQ(journal().CountOf("Keeper.OnDisable"), 0);
    // The unload takes place at the start of the frame and the frame then goes on as usual, with
    // the keeper updated once.
    EXPECT_EQ(journal().CountOf("Keeper.Update"), 1);
    EXPECT_EQ(scenes().FindActiveObject("Keeper"), keeper);
}

TEST_F(SceneTest, ASingleLoadReplacesEveryLoadedSceneButTheKeptAliveSet) {
    Ref<GameObject> plain(GameObject::Create("plain"));
    GameObject* kept = GameObject::Create("kept");
    scenes().MoveToDontDestroyOnLoad(kept);
    // The handle is noted as a number because the scene itself goes away, and a new one could be
    // created at the same address.
    const int untitled = scenes().GetActiveScene()->Handle();
    auto operation = scenes().LoadSceneAsync(1, LoadSceneMode::Single);
    Frames(3, 0);
    ASSERT_TRUE(operation->IsDone());
    EXPECT_FALSE(plain);
    EXPECT_TRUE(Ref<GameObject>(kept));
    // The kept-alive scene still exists with its object but is not listed among the loaded scenes,
    // so Main is the only entry.
    ASSERT_EQ(scenes().LoadedScenes().size(), 1u);
    EXPECT_EQ(scenes().GetActiveScene()->Name(), "Main");
    EXPECT_NE(scenes().GetActiveScene()->Handle(), untitled);
    EXPECT_EQ(scenes().FindScene(untitled), nullptr);
    // The fixture's host lived in the replaced scene too and goes down with it.
    EXPECT_EQ(journal().CountOf("host.OnDestroy"), 1);
}

TEST_F(SceneTest, FindActiveObjectSearchesEveryLoadedSceneAndTheKeptAliveSet) {
    GameObject::Create("Here");
    GameObject* kept = GameObject::Create("Kept");
    scenes().MoveToDontDestroyOnLoad(kept);
    GameObject* keptChild = GameObject::Create("KeptChild");
    // The child is created in the active scene and follows its parent into the kept-alive one,
    // which the last check of the test confirms.
    keptChild->GetTransform().SetParent(&kept->GetTransform());
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    GameObject* underHidden = GameObject::Create("UnderHidden");
    // This object is active itself; the search has to skip it because its parent is not.
    underHidden->GetTransform().SetParent(&hidden->GetTransform());
    scenes().LoadSceneAsync(1, LoadSceneMode::Additive);
    Frames(3, 0);

    struct Case {
        const char* name;
        bool found;
    };
    // The name has to match an object in full and in case. "Main" is the name of a scene and only
    // the beginning of "MainRoot", and "here" differs from "Here" by one capital.
    for (const Case c : {Case{"Here", true}, Case{"Kept", true}, Case{"KeptChild", true}, Case{"MainRoot", true},
                         Case{"MainChild", true}, Case{"Hidden", false}, Case{"UnderHidden", false},
                         Case{"Main", false}, Case{"here", false}, Case{"", false}}) {
        SCOPED_TRACE(c.name);
        GameObject* found = scenes().FindActiveObject(c.name);
        EXPECT_EQ(found != nullptr, c.found);
        if (found) {
            EXPECT_EQ(found->GetName(), c.name);
        }
    }
    EXPECT_EQ(keptChild->GetScene(), scenes().DontDestroyOnLoadScene());
}

TEST_F(SceneTest, ActiveSceneRules) {
    Scene* first = scenes().GetActiveScene();
    ASSERT_NE(first, nullptr);
    scenes().LoadSceneAsync(1, LoadSceneMode::Additive);
    Frames(3, 0);
    Scene* main = FindLoaded("Main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(scenes().GetActiveScene(), first) << "an additive load leaves the active scene alone";

    EXPECT_TRUE(scenes().SetActiveScene(main));
    EXPECT_EQ(GameObject::Create("made")->GetScene(), main) << "new objects go to the active scene";

    EXPECT_FALSE(scenes().SetActiveScene(scenes().DontDestroyOnLoadScene()));
    EXPECT_FALSE(scenes().SetActiveScene(nullptr));
    // One error for each refused call, and Main keeps the role, so a failed request leaves no gap.
    ExpectLog(LogLevel::Error, 2, "SetActiveScene");
    EXPECT_EQ(scenes().GetActiveScene(), main);

    scenes().UnloadSceneAsync(main);
    Frame(0);
    EXPECT_EQ(scenes().GetActiveScene(), first) << "unloading the active scene hands the role on";
    // Kept in a variable so that begin and end belong to the same vector even if LoadedScenes
    // returns a new one on each call.
    const std::vector<Scene*> loaded = scenes().LoadedScenes();
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), scenes().DontDestroyOnLoadScene()), 0);
}

TEST_F(SceneTest, BadRequestsAreOneErrorLineAndChangeNothing) {
    Ref<GameObject> survivor(GameObject::Create("survivor"));
    Scene* active = scenes().GetActiveScene();

    // The list has three entries, so 7 is out of range. Single is the mode that matters: the index
    // must be checked before the old scene is cleared away, or survivor would die for a load that
    // never comes.
    auto badLoad = scenes().LoadSceneAsync(7, LoadSceneMode::Single);
    // One frame more than a good load takes, so a late effect or a repeated error would show.
    Frames(4, 0);
    ExpectLog(LogLevel::Error, 1, "build index 7");
    // A failed load still reports done, so a routine waiting for it goes on instead of waiting
    // forever.
    EXPECT_TRUE(badLoad->IsDone());
    EXPECT_TRUE(survivor);
    EXPECT_EQ(scenes().GetActiveScene(), active);
    EXPECT_EQ(scenes().LoadedScenes().size(), 1u);

    EXPECT_EQ(scenes().LoadScene(-1), nullptr);
    ExpectLog(LogLevel::Error, 1, "build index -1");
    EXPECT_TRUE(survivor);
    EXPECT_EQ(scenes().GetActiveScene(), active);

    // The cast gives both entries of the list the same type, which the loop needs to deduce what
    // it walks over.
    for (Scene* bad : {static_cast<Scene*>(nullptr), scenes().DontDestroyOnLoadScene()}) {
        auto unload = scenes().UnloadSceneAsync(bad);
        // Done without a frame in between: there is nothing to unload, so a refusal is not put
        // off.
        EXPECT_TRUE(unload->IsDone());
    }
    ExpectLog(LogLevel::Error, 2, "UnloadSceneAsync");
    EXPECT_EQ(loads, 0);
}

TEST_F(SceneTest, LoadSceneOpensASceneOnItsOwnAtOnce) {
    Ref<GameObject> old(GameObject::Create("old"));
    GameObject* kept = GameObject::Create("kept");
    scenes().MoveToDontDestroyOnLoad(kept);
    // Called outside any frame or hook, so the whole change happens before the call returns and no
    // Frame is needed for the checks below.
    Scene* scene = scenes().LoadScene(2);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->Name(), "Extra");
    EXPECT_EQ(scenes().GetActiveScene(), scene);
    EXPECT_FALSE(old);
    EXPECT_TRUE(Ref<GameObject>(kept));
    EXPECT_NE(scenes().FindActiveObject("ExtraRoot"), nullptr);
}

// Destroying every root at once would free the handler that asked (and what its phase walks):
// the change waits for the flush point of the frame, or for the end of the notification.
TEST_F(SceneTest, LoadSceneFromAHandlerWaitsForTheFlushPointAndItsCallerLivesOn) {
    struct Case {
        const char* name;
        const char* hook;
        std::function<void()> deliver;
        Lines hostLines;
    };
    // The two cases differ in when the change may happen. After Update the host still gets its
    // LateUpdate before it goes; a pause runs no frame, so the host goes as soon as the
    // notification has been handed out.
    const std::vector<Case> cases{
        {"from an update", "Update", [this] { Frame(0); },
         {"host.Update", "host.LateUpdate", "host.OnDisable", "host.OnDestroy"}},
        {"from a pause", "Pause", [this] { runtime.NotifyPause(true); },
         {"host.Pause", "host.OnDisable", "host.OnDestroy"}},
    };
    // Removes the fixture's host so that each case's own probe is the only one journaled under
    // that name.
    Object::DestroyImmediate(host->GetGameObject());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeProbe("host");
        const Ref<GameObject> bystander(GameObject::Create("bystander"));
        Frame(0);
        journal().lines.clear();
        loads = 0;
        Scene* asked = nullptr;
        bool livedOn = false;
        bool waited = false;
        journal().react = [&](Probe& probe, std::string_view hook) {
            // Asks only once per case: asked stays set, so a repeat of the hook cannot start a
            // second change.
            if (probe.GetName() != "host" || hook != c.hook || asked != nullptr) return;
            Scene* before = scenes().GetActiveScene();
            asked = scenes().LoadScene(2);
            EXPECT_EQ(scenes().LoadScene(2), asked) << "asked twice: one change";
            // The new scene can already be named by a pointer, but it is not loaded and the old
            // one is still active. In the second case the old scene is itself an Extra from the
            // first, so the request must give a fresh one.
            waited = asked != nullptr && !asked->IsLoaded() && scenes().GetActiveScene() == before;
            // Touches the caller after the call: freed memory if the roots went at once.
            probe.SetName("host");
            livedOn = Ref<Probe>(&probe) && bystander;
        };
        c.deliver();
        journal().react = nullptr;
        ASSERT_NE(asked, nullptr);
        EXPECT_TRUE(waited);
        EXPECT_TRUE(livedOn);
        // The host's lines show that it finished its normal course before it was torn down, and
        // that it was torn down once.
        EXPECT_EQ(journal().With("host."), c.hostLines);
        // The old scene is gone before the new one wakes, so objects of the two never run side by
        // side.
        EXPECT_LT(journal().IndexOf("host.OnDestroy"), journal().IndexOf("ExtraRoot.Awake"));
        // The pointer handed out before the change must be the very scene that ends up loaded and
        // active.
        EXPECT_EQ(scenes().GetActiveScene(), asked);
        EXPECT_TRUE(asked->IsLoaded());
        EXPECT_EQ(asked->Name(), "Extra");
        EXPECT_FALSE(bystander);
        EXPECT_NE(scenes().FindActiveObject("ExtraRoot"), nullptr);
        // Two requests for the same scene in one hook lead to a single run of the loader.
        EXPECT_EQ(loads, 1);
    }
}

}  // namespace
}  // namespace engine::coretest
