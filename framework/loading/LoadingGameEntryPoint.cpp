/*
 * Drives start-up from the splash to the main scene as a chain of callbacks. Awake creates the
 * splash and Start shows it; the loading screen and its background begin to load halfway through,
 * or at the splash's end if that comes first. OnSplashFinished waits for both, shows the bar and
 * starts this scene's steps. Their completion starts the SceneLoading routine, which loads the
 * main scene additively and starts the GameManager's steps; when those end, the loading scene is
 * unloaded and input returns. The progress value is shared by all stages and changes through
 * SetCurrentGameLoadProgress.
 */
#include "framework/loading/LoadingGameEntryPoint.h"

#include <cmath>

#include "engine/content/Instantiate.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Runtime.h"
#include "engine/media/Sprite.h"
#include "framework/managers/GameManager.h"
#include "framework/screens/ScreensManager.h"
#include "framework/time/DelayManager.h"

namespace GameLoading {

ENGINE_REGISTER(LoadingGameEntryPoint);

void LoadingGameEntryPoint::DeclareFields(engine::FieldList<LoadingGameEntryPoint>& fields) {
    fields.Add("_splashScreen", &LoadingGameEntryPoint::_splashScreen)
        .Add("_canvas", &LoadingGameEntryPoint::_canvas)
        .Add("_currentAudioListener", &LoadingGameEntryPoint::_currentAudioListener)
        .Add("_nextSceneIndex", &LoadingGameEntryPoint::_nextSceneIndex)
        .Add("_initializeSceneProgress", &LoadingGameEntryPoint::_initializeSceneProgress)
        .Add("_sceneLoadingProgress", &LoadingGameEntryPoint::_sceneLoadingProgress)
        .Add("_loadingScreenAsset", &LoadingGameEntryPoint::_loadingScreenAsset)
        .Add("_loadingSpriteDatas", &LoadingGameEntryPoint::_loadingSpriteDatas);
}

namespace {
// Gives null both for an empty reference and for a component that does not implement
// ISplashScreen; Awake and Start treat the two alike.
ISplashScreen* AsSplash(const engine::Ref<engine::Component>& component) { return dynamic_cast<ISplashScreen*>(component.Get()); }

// The link belongs to this entry point: if it dies first, the link's load never completes and
// this frame never resumes.
engine::Task<engine::Object*> LoadLinked(Quenlow::ResourcesFramework::ResourceAssetLink& link) {
    co_await link.LoadAsyncTask();
    // A failed load becomes null instead of stopping the chain: OnSplashFinished then logs the
    // lack of a screen template, or passes on a null sprite.
    co_return link.IsLoaded() ? link.LoadedAsset() : nullptr;
}

// Interface input is switched through the screens manager. Before the main scene's steps run
// the manager is not made yet, and making it here would come ahead of its place in the core
// managers' order (or make an empty one when the scene has none), so its scene object's
// component is switched directly then.
void SetInterfaceInput(bool isActive) {
    ScreensManager* manager = nullptr;
    if (ScreensManager::HasInstance()) {
        manager = ScreensManager::Instance();
    } else if (engine::GameObject* object = engine::Runtime::Current().Scenes().FindActiveObject(SingletonName<ScreensManager>())) {
        manager = object->GetComponent<ScreensManager>();
    }
    if (manager == nullptr) {
        engine::LogWarning("LoadingGameEntryPoint: no ScreensManager in the main scene; interface input is not switched");
        return;
    }
    manager->SetActiveEventSystem(isActive);
}
}  // namespace

void LoadingGameEntryPoint::SetCurrentGameLoadProgress(float progress) {
    // Stored before the event is raised, so a handler that reads CurrentGameLoadProgress sees the
    // same value it was passed.
    _currentGameLoadProgress = progress;
    _onGameLoading.Raise(progress);
}

void LoadingGameEntryPoint::Refresh() {
    for (LoadingSpriteData& data : _loadingSpriteDatas) data._lastGuid = data.SpriteAsset.AssetGuid;
}

void LoadingGameEntryPoint::Awake() {
    // OnSplashFinished later adds the time since this moment to the loading time offset, so the
    // splash and the wait for the screen assets are counted.
    _loadingTimeStart = RealNow();
    if (ISplashScreen* splash = AsSplash(_splashScreen)) {
        splash->Create();
    } else {
        engine::LogError("LoadingGameEntryPoint: field '_splashScreen': no splash screen; start-up goes on without one");
    }
}

void LoadingGameEntryPoint::Start() {
    GameEntryPointBase<LoadingGameEntryPoint>::Start();
    const engine::Ref<LoadingGameEntryPoint> self(this);
    ISplashScreen* splash = AsSplash(_splashScreen);
    if (splash == nullptr) {
        // Without a splash nothing will call back, so both stages are started directly. The
        // StartLoadResources call inside OnSplashFinished then returns at its guard.
        SetCurrentGameLoadProgress(0);
        StartLoadResources();
        OnSplashFinished();
        return;
    }
    CommonGameSplashScreenShowInfo info;
    info.SplashCallback = [self] {
        if (LoadingGameEntryPoint* entry = self.Get()) entry->OnSplashFinished();
    };
    info.ShouldShowWithAnimation = true;
    splash->Initialize(info);
    splash->Show();
    // Unscaled time keeps this independent of the game's time scale. With a Duration of 4 seconds
    // the loads start after 2, behind the running splash.
    DelayManager::Instance()->ExecuteInTimeUnscaled(splash->Duration() / 2, [self] {
        if (LoadingGameEntryPoint* entry = self.Get()) entry->StartLoadResources();
    });
    SetCurrentGameLoadProgress(0);
}

ScreenBase* LoadingGameEntryPoint::CreateScreen(Quenlow::ResourcesFramework::ResourceAssetLink& link,
                                                const ScreenBaseShowInfoPtr& info) {
    link.Load();
    auto* screenTemplate = dynamic_cast<engine::GameObject*>(link.LoadedAsset());
    // The template is checked before anything is instantiated, so a wrong asset leaves no stray
    // copy under the canvas.
    if (screenTemplate == nullptr || screenTemplate->GetComponent<ScreenBase>() == nullptr) {
        engine::LogError("LoadingGameEntryPoint: can't create a screen from asset link '" + link.AssetGuid + "': no screen template");
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(*screenTemplate, _canvas.Get());
    ScreenBase* screen = copy ? copy->GetComponent<ScreenBase>() : nullptr;
    if (screen == nullptr) {
        engine::LogError("LoadingGameEntryPoint: the copy of screen '" + screenTemplate->GetName() + "' could not be made");
        return nullptr;
    }
    // Same order as for the splash and the loading screen: create, then initialise with the info,
    // then show.
    screen->Create();
    screen->Initialize(info);
    screen->Show();
    return screen;
}

// Picks the entry with the smallest absolute difference from the ratio. For 2.2 and entries 1.3,
// 1.8 and 2.1 the distances are 0.9, 0.4 and 0.1, so index 2 is chosen. The strict comparison lets
// the earlier entry win a tie: for 2.0 with entries 1.5 and 2.5 the result is 0.
int LoadingGameEntryPoint::ChooseSpriteData(const std::vector<LoadingSpriteData>& entries, float ratio) {
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        const float distance = std::fabs(entries[i].AspectRatio - ratio);
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void LoadingGameEntryPoint::StartLoadResources() {
    // The splash may end before half its duration has passed; the loads then start at its end
    // and the pending timer finds them started.
    if (_resourcesStarted) return;
    _resourcesStarted = true;
    _loadingScreenTask = LoadLinked(_loadingScreenAsset);
    const engine::ApplicationState& app = engine::Runtime::Current().App();
    const float ratio = app.screenHeight / app.screenWidth;
    const int chosen = ChooseSpriteData(_loadingSpriteDatas, ratio);
    // Points into the vector, so it stays valid only while _loadingSpriteDatas keeps its elements
    // in place.
    _loadingSprite = chosen >= 0 ? &_loadingSpriteDatas[chosen] : nullptr;
    _loadingSpriteTask = _loadingSprite ? LoadLinked(_loadingSpriteDatas[chosen].SpriteAsset)
                                        : engine::FromResult<engine::Object*>(nullptr);
}

engine::Task<> LoadingGameEntryPoint::OnSplashFinished() {
    // A second call must not show another loading screen or start the steps again.
    if (_splashFinished) co_return;
    _splashFinished = true;
    StartLoadResources();
    const engine::Ref<LoadingGameEntryPoint> self(this);
    // Both loads are already under way, so waiting for them in turn costs no more than the slower
    // one. The entry point may be destroyed during either wait, hence a check after each.
    engine::Object* screenTemplate = co_await _loadingScreenTask;
    if (!self) co_return;
    engine::Object* spriteAsset = co_await _loadingSpriteTask;
    if (!self) co_return;

    LoadingGameEntryPoint* published = Instance();
    if (published != this)
        engine::LogError("LoadingGameEntryPoint: the scene object must be named \"LoadingGameEntryPoint\" to be the entry point");

    CommonGameLoadingScreenShowInfo info;
    // A plain pointer: the screen may use it only while this entry point exists.
    info.LoadingGameController = this;
    info.LoadingSprite = dynamic_cast<engine::Sprite*>(spriteAsset);
    auto* templateObject = dynamic_cast<engine::GameObject*>(screenTemplate);
    if (templateObject != nullptr && templateObject->GetComponent<ILoadingScreen>() != nullptr) {
        if (engine::GameObject* copy = engine::Instantiate(*templateObject, _canvas.Get())) {
            if (auto* screen = copy->GetComponent<ILoadingScreen>()) {
                screen->Create();
                screen->Initialize(info);
                screen->Show();
            }
        }
    } else {
        engine::LogError("LoadingGameEntryPoint: field '_loadingScreenAsset': no loading screen template; the bar is not shown");
    }
    engine::Scene* active = engine::Runtime::Current().Scenes().GetActiveScene();
    // Remembered now because SceneLoading makes the main scene the active one;
    // OnMainSceneStepsFinished needs the handle to unload this scene.
    _currentScene = active ? active->Handle() : 0;
    // Attached before StartLoading, since steps can finish inside that call and the event would
    // otherwise be missed.
    OnLoadedEvent.Add(this, [self] {
        if (LoadingGameEntryPoint* entry = self.Get()) entry->OnLoadingSceneStepsFinished();
    });
    // Spreads what is left of this stage's share over the total weight. With a share of 0.1,
    // progress 0 and total weight 4, each unit is worth 0.025, so a step of weight 2 moves the bar
    // by 0.05. A total of zero gives 0 and avoids the division.
    _progressPerWeight = LoadingWeight() > 0 ? (_initializeSceneProgress - _currentGameLoadProgress) / LoadingWeight() : 0;
    SetLoadingTimeOffset(LoadingTimeOffset() + RealNow() - _loadingTimeStart);
    StartLoading([self](GameInitializeEntityBase* step) {
        if (LoadingGameEntryPoint* entry = self.Get()) entry->EntityFinishLoading(step);
    });
}

void LoadingGameEntryPoint::EntityFinishLoading(GameInitializeEntityBase* step) {
    // A negative weight counts as zero, so that a step cannot pull the bar back; the sum is capped
    // at 1 against rounding and oversized shares.
    const float weight = std::max(0.0f, step->Weight());
    SetCurrentGameLoadProgress(std::min(1.0f, _currentGameLoadProgress + _progressPerWeight * weight));
}

void LoadingGameEntryPoint::OnLoadingSceneStepsFinished() { engine::Runtime::Current().Routines().Start(this, SceneLoading()); }

engine::Routine LoadingGameEntryPoint::SceneLoading() {
    co_await engine::NextFrame{};
    engine::Runtime& runtime = engine::Runtime::Current();
    float lastProgress = 0;
    const float loadStart = RealNow();
    // Added before the load begins. The search for the scene object runs when the event is raised,
    // not here.
    GameManager::OnStartEvent().Add([] {
        if (engine::Runtime::Current().Scenes().FindActiveObject("GameManager") != nullptr) GameManager::Instance();
    });
    auto operation = runtime.Scenes().LoadSceneAsync(_nextSceneIndex, engine::LoadSceneMode::Additive);
    // Activation is held back until the loop below sees a progress of 0.9.
    operation->SetAllowSceneActivation(false);
    while (!operation->IsDone()) {
        const float progress = operation->Progress();
        // Only the increase since the highest value so far is added, scaled to the scene's share.
        // With a share of 0.1, going from 0.5 to 0.9 adds 0.04; a lower reading adds nothing.
        if (progress > lastProgress) SetCurrentGameLoadProgress(_currentGameLoadProgress + _sceneLoadingProgress * (progress - lastProgress));
        lastProgress = std::max(lastProgress, progress);
        if (progress >= 0.9f && !operation->AllowSceneActivation()) operation->SetAllowSceneActivation(true);
        co_await engine::NextFrame{};
    }
    if (engine::AudioListener* listener = _currentAudioListener.Get()) listener->SetEnabled(false);
    // The rest of the scene share, never negative and never more than the share.
    const float remaining = std::clamp(_sceneLoadingProgress * (1 - std::min(lastProgress, 1.0f)), 0.0f, std::max(0.0f, _sceneLoadingProgress));
    // Tops the scene's share up to its full size. If the last reading in the loop was 0.9 and the
    // share is 0.1, the missing 0.01 is added here.
    SetCurrentGameLoadProgress(_currentGameLoadProgress + remaining);
    engine::Scene* mainScene = nullptr;
    // The main scene is recognised by its build index; if several loaded scenes have that index,
    // the last one is taken.
    for (engine::Scene* scene : runtime.Scenes().LoadedScenes())
        if (scene->BuildIndex() == _nextSceneIndex) mainScene = scene;
    if (mainScene != nullptr) runtime.Scenes().SetActiveScene(mainScene);
    // Reading the instance without a scene object would make an empty GameManager.
    GameManager* manager = GameManager::HasInstance() || runtime.Scenes().FindActiveObject("GameManager") ? GameManager::Instance() : nullptr;
    if (manager == nullptr) {
        runtime.StopWithContentError("the main scene has no object named \"GameManager\"");
        // Ends the routine before the main scene's steps are hooked up, so the loading scene is
        // not unloaded and IsFinished stays false.
        co_return;
    }
    manager->AddMainSceneLoadingInfo(RealNow() - loadStart);
    const engine::Ref<LoadingGameEntryPoint> self(this);
    manager->OnLoadedEvent.Add(this, [self] {
        if (LoadingGameEntryPoint* entry = self.Get()) entry->OnMainSceneStepsFinished();
    });
    // The main scene's steps share all that is left of the bar. At progress 0.2 with total weight
    // 8, each unit is worth 0.1. The value must be replaced before StartLoading, because
    // EntityFinishLoading reads it for both sets of steps.
    _progressPerWeight = manager->LoadingWeight() > 0 ? (1 - _currentGameLoadProgress) / manager->LoadingWeight() : 0;
    // Input goes off before the steps start: steps that finish inside StartLoading switch it
    // back on, and must not be overridden afterwards.
    SetInterfaceInput(false);
    manager->StartLoading([self](GameInitializeEntityBase* step) {
        if (LoadingGameEntryPoint* entry = self.Get()) entry->EntityFinishLoading(step);
    });
    // Tells listeners that the steps have started, not that they are done; some may have finished
    // already.
    _onSceneLoaded.RaiseOnce();
}

void LoadingGameEntryPoint::OnMainSceneStepsFinished() {
    engine::Runtime& runtime = engine::Runtime::Current();
    runtime.Scenes().UnloadSceneAsync(runtime.Scenes().FindScene(_currentScene));
    // Undoes the switch-off made in SceneLoading just before the main scene's steps were started.
    SetInterfaceInput(true);
    _finished = true;
}

}  // namespace GameLoading
