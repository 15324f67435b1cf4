/*
 * Runs the whole start-up sequence, from splash and loading steps through the scene load to the
 * main scene's steps, and checks progress, log, input and failure handling. A test writes both
 * scenes with the StartupFixture builders, then Start() installs them, opens the loading scene and
 * subscribes to its progress event. Frames are stepped until the entry point says it is finished,
 * while the fixture collects each progress value in `progress`. The checks then look at
 * differences between those values, at the order of lines in the start-up log, or at the state
 * left in the app and scenes. Content and app settings have to be in place before Start().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/currencies/MainMoneyHandler.h"
#include "framework/loading/LoadingGameEntryPoint.h"
#include "framework/loading/standins/CommonGameLoadingScreen.h"
#include "framework/managers/GameManager.h"
#include "framework/screens/PopupBase.h"
#include "tests/framework/loading/StartupContent.h"

namespace {

using GameLoading::LoadingGameEntryPoint;

class StartupPipelineTest : public StartupFixture {
protected:
    // Opens the loading scene and records every progress value the bar gets.
    void Start() {
        // The map goes first so that it is part of the content being installed; the loading screen
        // and background links are stored as bare GUIDs.
        GuidMap();
        InstallContent();
        ASSERT_NE(runtime.Scenes().LoadScene(0), nullptr);
        // The object name must match the one LoadingScene() writes.
        entry = runtime.Scenes().FindActiveObject("LoadingGameEntryPoint")->GetComponent<LoadingGameEntryPoint>();
        ASSERT_NE(entry, nullptr);
        // Subscribed before the first frame runs, so the opening value of 0 is recorded as well.
        entry->OnGameLoading().Add([this](float p) { progress.push_back(p); });
    }
    bool RunToEnd(int limit = 600) {
        // FramesUntil gives a count above the limit when the condition was not met. At 0.02 s a
        // frame, 600 frames are 12 s of game time.
        return FramesUntil([this] { return entry->IsFinished(); }, limit) <= limit;
    }
    std::vector<std::string> StartupLogEntries() const {
        std::vector<std::string> entries;
        // rfind with position 0 can match only at the start of the text, so this is a prefix test.
        for (const auto& e : log->Entries())
            if (e.level == engine::LogLevel::Info && e.text.rfind("GameLoading: ", 0) == 0) entries.push_back(e.text);
        return entries;
    }
    // The event system object of the main scene's screens manager; null before that scene.
    const engine::GameObject* EventSystemObject() {
        // Goes through the manager and its child because the event system may be switched off, and
        // a search for active objects would then miss it.
        const engine::GameObject* manager = runtime.Scenes().FindActiveObject("ScreensManager");
        const engine::Transform* system = manager ? manager->GetTransform().Find("EventSystem") : nullptr;
        return system ? system->GetGameObject() : nullptr;
    }
    bool InterfaceInputOn() {
        const engine::GameObject* system = EventSystemObject();
        // False means either switched off or not there yet. A caller that needs to know which also
        // asks EventSystemObject().
        return system != nullptr && system->ActiveSelf();
    }
    // The progress values after `from`, as increments.
    std::vector<float> Increments() const {
        std::vector<float> steps;
        // Starts at 1 because each step needs a predecessor: the values 0, 0.025, 0.1 give 0.025
        // and 0.075, and an empty or single-value record gives nothing.
        for (std::size_t i = 1; i < progress.size(); ++i) steps.push_back(progress[i] - progress[i - 1]);
        return steps;
    }

    // Borrowed from the loaded scene and set by Start(); null until then.
    LoadingGameEntryPoint* entry = nullptr;
    std::vector<float> progress;
};

TEST_F(StartupPipelineTest, RunsSplashLoadingStepsSceneLoadAndMainStepsWithABarThatOnlyRises) {
    // The weights 1 and 3 split a phase into quarters. The loading steps share 0.1 of the bar,
    // giving 0.025 and 0.075, and the main steps share 0.8, giving 0.2 and 0.6. The scene load
    // adds the remaining 0.1.
    LoadingScene(StepList("LoadingSteps", {Step("Light", 1, 100), Step("Heavy", 3, 300)}));
    MainScene(StepList("MainSteps", {Step("MainA", 1, 40), Step("MainB", 3, 80)}));
    BuildList();
    Start();
    // Input is off only for part of the run, so the flag latches: one frame that sees it off is
    // enough.
    bool inputOffDuringMainSteps = false;
    ASSERT_LE(FramesUntil([&] {
        const bool mainStepsRun = GameManager::HasInstance() && !entry->IsFinished();
        // The event system must exist before "not on" can count as "off", since InterfaceInputOn()
        // is also false without it.
        inputOffDuringMainSteps = inputOffDuringMainSteps || (mainStepsRun && EventSystemObject() != nullptr && !InterfaceInputOn());
        return entry->IsFinished();
    }, 600), 600);
    EXPECT_TRUE(inputOffDuringMainSteps);

    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.front(), 0.0f);
    EXPECT_NEAR(progress.back(), 1.0f, 1e-5);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // Loading-scene steps: 0.025 then 0.075; scene load 0.05, 0.04, 0.01; main steps 0.2 then 0.6.
    const std::vector<float> expected{0.025f, 0.075f, 0.05f, 0.04f, 0.01f, 0.2f, 0.6f};
    std::vector<float> increments = Increments();
    // The bar may report the same value more than once; those repeats are not steps.
    std::erase_if(increments, [](float d) { return d == 0; });
    // Must be fatal, because the loop below indexes both vectors by the expected size.
    ASSERT_EQ(increments.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(increments[i], expected[i], 1e-5) << "step " << i;

    EXPECT_TRUE(InterfaceInputOn());
    // The loading scene is looked for only after one more frame, which gives its unload time to
    // take effect.
    Frame();
    for (engine::Scene* scene : runtime.Scenes().LoadedScenes()) EXPECT_NE(scene->Name(), "Loading");
    ASSERT_NE(runtime.Scenes().GetActiveScene(), nullptr);
    EXPECT_EQ(runtime.Scenes().GetActiveScene()->BuildIndex(), 1);
    // The entry point is still alive although its scene is no longer among the loaded ones.
    EXPECT_TRUE(engine::Ref<LoadingGameEntryPoint>(entry));
    EXPECT_NE(GameManager::Instance(), nullptr);
}

TEST_F(StartupPipelineTest, EachStepAddsItsWeightShareWhicheverFinishesFirst) {
    // The light step takes 300 ms and the heavy one 100 ms, so the heavy share of 0.075 has to
    // arrive first. Only the first two increments are checked, as later ones belong to the scene
    // load.
    LoadingScene(StepList("LoadingSteps", {Step("Light", 1, 300), Step("Heavy", 3, 100)}));
    MainScene(StepList("MainSteps", {Step("Main")}));
    BuildList();
    Start();
    ASSERT_TRUE(RunToEnd());
    std::vector<float> increments = Increments();
    std::erase_if(increments, [](float d) { return d == 0; });
    ASSERT_GE(increments.size(), 2u);
    EXPECT_NEAR(increments[0], 0.075f, 1e-5);
    EXPECT_NEAR(increments[1], 0.025f, 1e-5);
}

TEST_F(StartupPipelineTest, TheStartupLogIsOneEntryPerEntryPointWithStepsInFinishingOrder) {
    LoadingScene(StepList("LoadingSteps", {Step("Slow", 1, 200), Step("Fast", 1, 50)}));
    MainScene(StepList("MainSteps", {Step("Main")}));
    BuildList();
    Start();
    ASSERT_TRUE(RunToEnd());
    const auto entries = StartupLogEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].rfind("GameLoading: Game Loaded. Time:", 0), 0u) << entries[0];
    // Delays end on whole frames: 50 ms needs three frames of 0.02 s and is logged as 0.06, while
    // 200 ms is exactly ten frames. The leading line break ties the match to the start of a log
    // line.
    const std::size_t fast = entries[0].find("\nFast.\tWeight:1. Time: 0.06000");
    const std::size_t slow = entries[0].find("\nSlow.\tWeight:1. Time: 0.20000");
    ASSERT_NE(fast, std::string::npos) << entries[0];
    ASSERT_NE(slow, std::string::npos) << entries[0];
    EXPECT_LT(fast, slow);
    EXPECT_NE(entries[1].find("\nMain scene loaded for time:"), std::string::npos) << entries[1];
    EXPECT_NE(entries[1].find("\nMain.\tWeight:1. Time: 0.00000"), std::string::npos) << entries[1];
}

TEST_F(StartupPipelineTest, AStepWaitsForItsAwaitListEvenWhenListedFirst) {
    // The awaited step must be written first, because the waiter needs its path. In the list below
    // the order is reversed, so list order alone would finish them the wrong way round.
    const std::string first = Step("First", 1, 100);
    const std::string waiter = Step("Waiter", 1, -1, {first});
    LoadingScene(StepList("LoadingSteps", {waiter, first, Step("Free")}));
    MainScene(StepList("MainSteps", {Step("Main")}));
    BuildList();
    Start();
    ASSERT_TRUE(RunToEnd());
    const std::string text = StartupLogEntries().at(0);
    // "Free" has neither delay nor awaits and ends first, "First" ends after 100 ms, and "Waiter"
    // can only follow it.
    EXPECT_LT(text.find("\nFree."), text.find("\nFirst."));
    EXPECT_LT(text.find("\nFirst."), text.find("\nWaiter."));
}

TEST_F(StartupPipelineTest, TheBackgroundClosestToTheScreenShapeIsChosen) {
    using GameLoading::LoadingSpriteData;
    std::vector<LoadingSpriteData> entries(2);
    entries[0].AspectRatio = 1.78f;
    entries[1].AspectRatio = 2.17f;
    // For 2.0 the distances are 0.22 and 0.17, so index 1 wins; for 1.0 they are 0.78 and 1.17, so
    // index 0 does. No entries give -1.
    EXPECT_EQ(LoadingGameEntryPoint::ChooseSpriteData(entries, 2.0f), 1);
    EXPECT_EQ(LoadingGameEntryPoint::ChooseSpriteData(entries, 1.0f), 0);
    EXPECT_EQ(LoadingGameEntryPoint::ChooseSpriteData({}, 2.0f), -1);
    entries[1].AspectRatio = 2.22f;  // 2.0 is 0.22 from both: the earlier entry wins
    EXPECT_EQ(LoadingGameEntryPoint::ChooseSpriteData(entries, 2.0f), 0);
}

TEST_F(StartupPipelineTest, TheLoadingScreenGetsTheChosenBackgroundAndFollowsTheBar) {
    WriteContent("Assets/Resources/Backgrounds/Wide.asset", {{"class", "Sprite"}, {"fields", {{"width", 1000}, {"height", 2170}}}});
    WriteContent("Assets/Resources/Backgrounds/Narrow.asset", {{"class", "Sprite"}, {"fields", {{"width", 1000}, {"height", 1780}}}});
    nlohmann::json sprites = nlohmann::json::array(
        {{{"AspectRatio", 1.78}, {"SpriteAsset", {{"AssetGuid", GuidFor("Assets/Resources/Backgrounds/Narrow.asset")}}}},
         {{"AspectRatio", 2.17}, {"SpriteAsset", {{"AssetGuid", GuidFor("Assets/Resources/Backgrounds/Wide.asset")}}}}});
    LoadingScene(StepList("LoadingSteps", {Step("Only", 1, 100)}), 1, {{"_loadingSpriteDatas", sprites}});
    MainScene(StepList("MainSteps", {Step("Main")}));
    BuildList();
    // Height over width is 2.0, which is nearer to 2.17 than to 1.78, so "Wide" is expected
    // although it is listed second. The size is set before Start() so that the choice sees it.
    runtime.App().screenWidth = 1000;
    runtime.App().screenHeight = 2000;
    Start();
    CommonGameLoadingScreen* screen = nullptr;
    // The loading screen is a copy made while start-up runs, so it is polled for by its clone
    // name.
    FramesUntil([&] {
        if (engine::GameObject* found = runtime.Scenes().FindActiveObject("CommonGameLoadingScreen(Clone)"))
            screen = found->GetComponent<CommonGameLoadingScreen>();
        return screen != nullptr;
    }, 200);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->Background(), nullptr);
    EXPECT_EQ(screen->Background()->GetName(), "Wide");
    // The single loading step is worth the full 0.1 of its phase. The small margin lets a float
    // just below 0.1 end the wait.
    FramesUntil([&] { return screen->Progress() >= 0.1f - 1e-6f; }, 200);
    EXPECT_NEAR(screen->Progress(), 0.1f, 1e-5);
}

TEST_F(StartupPipelineTest, AMainSceneOpenedOnItsOwnStartsItsStepsWithoutABar) {
    MainScene(StepList("MainSteps", {Step("Main", 1, 40)}));
    // Without the loading scene Main has build index 0, and no entry point drives GameManager from
    // outside.
    BuildList(false);
    InstallContent();
    runtime.Scenes().LoadScene(0);
    Frame();
    ASSERT_TRUE(GameManager::HasInstance());
    EXPECT_LE(FramesUntil([] { return GameManager::Instance()->AwaitEntities() == 0; }, 50), 50);
    EXPECT_EQ(StartupLogEntries().size(), 1u);
}

TEST_F(StartupPipelineTest, ADoneSeenBeforeTheMainScenesFirstFrameStillStartsTheMainStepsOnce) {
    LoadingScene(StepList("LoadingSteps", {Step("Only", 1, 20)}));
    MainScene(StepList("MainSteps", {Step("Main", 1, 20)}));
    BuildList();
    // Moves scene activation to another point of the frame, so that the load can be seen as done
    // before the main scene has had a frame. It has to be set before Start() begins loading.
    runtime.Scenes().SetActivationTiming(engine::SceneActivationTiming::RoutinePhase);
    Start();
    ASSERT_TRUE(RunToEnd());
    // One entry for each scene: a second run of the main steps would have logged another.
    EXPECT_EQ(StartupLogEntries().size(), 2u);
    EXPECT_NEAR(progress.back(), 1.0f, 1e-5);
}

TEST_F(StartupPipelineTest, InputComesBackOnWhenTheMainStepsFinishInsideStartLoading) {
    WriteContent("Assets/Steps/CommonStart.asset", {{"class", "GameLoading.CommonStartGameInitializeEntity"}, {"fields", {{"_name", "Common"}}}});
    // Each prefab carries the component of the same name and lies under Resources/Prefabs, where
    // the managers are looked up.
    for (const char* manager : {"GameStateManager", "GameContainer"})
        WriteContent(std::string("Assets/Resources/Prefabs/") + manager + ".prefab",
                     {{"root", {{"name", manager}, {"components", {{{"class", manager}}}}}}});
    // Reaches GameManager through the scene's config list. The balance of 40 checked at the end
    // comes from this default value.
    WriteContent("Assets/Configs/CurrencyData_Main.asset", {{"class", "CurrencyDataConfig"}, {"fields", {{"defaultValue", 40}}}});
    LoadingScene(StepList("LoadingSteps", {Step("Only", 1, 20)}));
    MainScene(StepList("MainSteps", {"Assets/Steps/CommonStart.asset"}), true, {"Assets/Configs/CurrencyData_Main.asset"});
    BuildList();
    Start();
    bool sawInputOff = false;
    FramesUntil([&] {
        sawInputOff = sawInputOff || !InterfaceInputOn();
        return entry->IsFinished();
    }, 300);
    ASSERT_TRUE(entry->IsFinished());
    EXPECT_TRUE(InterfaceInputOn());
    EXPECT_EQ(runtime.App().targetFrameRate, 60);
    EXPECT_EQ(runtime.App().vSyncCount, 0);
    EXPECT_FALSE(runtime.App().multiTouchEnabled);
    ASSERT_TRUE(Quenlow::ResourcesFramework::Demo::MainMoneyHandler::HasInstance());
    EXPECT_EQ(Quenlow::ResourcesFramework::Demo::MainMoneyHandler::Instance().Balance(), 40);
}

TEST_F(StartupPipelineTest, ASplashThatEndsAtOnceStillStartsTheLoadsItWaitsFor) {
    // A splash of 0 seconds leaves no waiting time in which the loads could begin, so this checks
    // that they are started all the same.
    LoadingScene(StepList("LoadingSteps", {Step("Only", 1, 20)}), 0);
    MainScene(StepList("MainSteps", {Step("Main")}));
    BuildList();
    Start();
    ASSERT_TRUE(RunToEnd());
    EXPECT_NEAR(progress.back(), 1.0f, 1e-5);
}

TEST_F(StartupPipelineTest, AnEmptyStepListIsReportedAndDoesNotHoldStartUp) {
    // Without steps nothing can add the first 0.1 of the bar, yet the bar must still end at 1.
    LoadingScene(StepList("LoadingSteps", {}));
    MainScene(StepList("MainSteps", {Step("Main")}));
    BuildList();
    Start();
    ASSERT_TRUE(RunToEnd());
    ExpectErrors(2, "no start-up steps");
    EXPECT_NEAR(progress.back(), 1.0f, 1e-5);
}

TEST_F(StartupPipelineTest, StepsOfWeightZeroAreReportedAndTheBarStillEndsFull) {
    // A share is a step's weight over the total, which would be 0 / 0 here. The closeness check at
    // the end would also fail on a NaN.
    LoadingScene(StepList("LoadingSteps", {Step("Weightless", 0, 20)}));
    MainScene(StepList("MainSteps", {Step("Main")}));
    BuildList();
    Start();
    ASSERT_TRUE(RunToEnd());
    ExpectErrors(1, "weigh 0 in total");
    EXPECT_NEAR(progress.back(), 1.0f, 1e-5);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

TEST_F(StartupPipelineTest, AnAssetStepWithAnEmptyLinkLogsAndFinishes) {
    // The asset has no fields at all, so its link is empty. The error names the step by its file
    // name, "Empty".
    WriteContent("Assets/Steps/Empty.asset", {{"class", "GameLoading.AssetGameInitializeEntity"}});
    LoadingScene(StepList("LoadingSteps", {"Assets/Steps/Empty.asset"}));
    MainScene(StepList("MainSteps", {Step("Main")}));
    BuildList();
    Start();
    ASSERT_TRUE(RunToEnd());
    ExpectErrors(1, "Asset is empty in Empty");
}

}  // namespace

namespace {

TEST_F(StartupPipelineTest, AMainSceneWithoutGameManagerStopsStartUpWithAClearMessage) {
    LoadingScene(StepList("LoadingSteps", {Step("Only", 1, 20)}));
    // The scene loads normally but holds no GameManager, so the hand-over from the loading scene
    // has nothing to call.
    WriteContent("Assets/Scenes/Main.scene", {{"objects", {{{"name", "SomethingElse"}}}}});
    BuildList();
    Start();
    // Waits for the quit request rather than for the entry point, since a stopped start-up does
    // not finish.
    FramesUntil([this] { return runtime.App().quitRequested; }, 300);
    EXPECT_TRUE(runtime.App().quitRequested);
    EXPECT_EQ(runtime.App().exitCode, 2);
    ExpectErrors(1, "Start-up stopped: the main scene has no object named \"GameManager\"");
    EXPECT_FALSE(GameManager::HasInstance());
}

}  // namespace

namespace {

// Writes down the order of the life-cycle calls. Each override notes its name before it calls the
// base, so a call made from inside the base would appear after its caller.
class RecordingPopup : public PopupBase {
    ENGINE_CLASS(RecordingPopup, PopupBase)

public:
    void Create() override {
        calls += "Create;";
        PopupBase::Create();
    }
    void Initialize(const ScreenBaseShowInfoPtr& data) override {
        calls += "Initialize;";
        PopupBase::Initialize(data);
    }
    void Show() override {
        calls += "Show;";
        PopupBase::Show();
    }
    std::string calls;
};
// Registration lets the prefab below name this class as a component.
ENGINE_REGISTER(RecordingPopup);

TEST_F(StartupPipelineTest, CreateScreenMakesAShownCopyUnderTheCanvasOrReportsWhyNot) {
    // Written before Start(), so that the GUID map made there includes this prefab.
    WriteContent("Assets/Resources/Screens/Consent.prefab", {{"root", {{"name", "Consent"}, {"components", {{{"class", "RecordingPopup"}}}}}}});
    LoadingScene(StepList("LoadingSteps", {Step("Only", 1, 20)}));
    MainScene(StepList("MainSteps", {Step("Main")}));
    BuildList();
    Start();
    Quenlow::ResourcesFramework::ResourceAssetLink link(GuidFor("Assets/Resources/Screens/Consent.prefab"));
    // The cast gives null both when no screen was made and when it has another type, so the check
    // below covers both cases.
    auto* screen = dynamic_cast<RecordingPopup*>(entry->CreateScreen(link, std::make_shared<ScreenBaseShowInfo>()));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->calls, "Create;Initialize;Show;");
    // "Canvas" is the object that the loading scene sets as the entry point's canvas.
    EXPECT_EQ(screen->GetTransform().GetParent()->GetGameObject()->GetName(), "Canvas");

    Quenlow::ResourcesFramework::ResourceAssetLink empty;
    // An empty link gives null and one error instead of a crash, even with no show info.
    EXPECT_EQ(entry->CreateScreen(empty, nullptr), nullptr);
    ExpectErrors(1, "can't create a screen from asset link");
}

}  // namespace
