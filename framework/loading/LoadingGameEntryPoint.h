#pragma once
// The loading scene's entry point, the start of the program: splash, then the loading screen
// with one progress bar over the loading scene's steps, the additive main-scene load and the
// main scene's steps, then the loading scene is unloaded. The bar never moves backwards.
// Its scene object must be named "LoadingGameEntryPoint".
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/media/AudioListener.h"
#include "framework/loading/GameEntryPointBase.h"
#include "framework/loading/LoadingSpriteData.h"
#include "framework/loading/StartupScreens.h"
#include "framework/screens/ScreenBase.h"
#include "framework/singletons/Lifecycle.h"

namespace GameLoading {

class LoadingGameEntryPoint : public GameEntryPointBase<LoadingGameEntryPoint>, public ILoadingGameController, public IRefreshable {
    ENGINE_CLASS_IN("GameLoading", LoadingGameEntryPoint, GameEntryPointBase<LoadingGameEntryPoint>)

public:
    static void DeclareFields(engine::FieldList<LoadingGameEntryPoint>& fields);

    engine::Event<float>& OnGameLoading() override { return _onGameLoading; }
    engine::Event<>& OnSceneLoaded() override { return _onSceneLoaded; }

    float CurrentGameLoadProgress() const { return _currentGameLoadProgress; }
    void SetCurrentGameLoadProgress(float progress);
    void Refresh() override;

    void Awake() override;
    void Start() override;

    // Loads the link's template at once, makes a copy under the canvas and creates,
    // initialises and shows its screen. Null, with an error line, when any of that fails.
    ScreenBase* CreateScreen(Quenlow::ResourcesFramework::ResourceAssetLink& link, const ScreenBaseShowInfoPtr& info);

    // Index of the entry chosen for ratio r (height / width); -1 when the list is empty.
    static int ChooseSpriteData(const std::vector<LoadingSpriteData>& entries, float ratio);
    bool IsFinished() const { return _finished; }

private:
    void StartLoadResources();
    engine::Task<> OnSplashFinished();
    void EntityFinishLoading(GameInitializeEntityBase* step);
    void OnLoadingSceneStepsFinished();
    engine::Routine SceneLoading();
    void OnMainSceneStepsFinished();

    engine::Ref<engine::Component> _splashScreen;
    engine::Ref<engine::Transform> _canvas;
    engine::Ref<engine::AudioListener> _currentAudioListener;
    int _nextSceneIndex = 1;
    float _initializeSceneProgress = 0.1f;
    float _sceneLoadingProgress = 0.1f;
    Quenlow::ResourcesFramework::ResourceAssetLink _loadingScreenAsset;
    std::vector<LoadingSpriteData> _loadingSpriteDatas;

    engine::Event<float> _onGameLoading;
    engine::Event<> _onSceneLoaded;
    float _currentGameLoadProgress = 0;
    int _currentScene = 0;
    engine::Task<engine::Object*> _loadingScreenTask;
    engine::Task<engine::Object*> _loadingSpriteTask;
    const LoadingSpriteData* _loadingSprite = nullptr;
    float _progressPerWeight = 0;
    float _loadingTimeStart = 0;
    bool _resourcesStarted = false;
    bool _splashFinished = false;
    bool _finished = false;
};

}  // namespace GameLoading
