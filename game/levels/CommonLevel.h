#pragma once
// The base of every level: the root component of a level template. The levels manager
// instantiates the template, sets LevelIndex, calls Initialize(), StartLevel() when play
// begins and Dispose() before it destroys the level; the concrete level calls FinishLevel()
// when the level is decided. Each change of CurrentState raises OnLevelStateChanged once.
// OnLevelFinished runs while the state is still Started, so its listeners read the final
// Progress and PlayTime; a finish reached again from inside those listeners does nothing.
// Play time is game time (scaled seconds), so slow motion counts less.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "framework/levels/ICommonLevel.h"
#include "framework/singletons/Lifecycle.h"
#include "framework/camera/CameraController.h"
#include "game/levels/CommonLevelChildLoader.h"
#include "game/levels/CommonLevelFinishInfo.h"
#include "game/levels/CommonLevelState.h"

class CommonLevel : public engine::Behaviour, public IFullInititable, public ICommonLevel {
    ENGINE_CLASS(CommonLevel, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<CommonLevel>& fields);

    engine::Event<CommonLevelState> OnLevelStateChanged;
    engine::Event<> OnLevelDisposed;
    engine::Event<CommonLevelFinishInfo&> OnLevelFinished;
    engine::Event<> OnLevelStarted;

    // Set by Initialize() from the level type (exact, case-sensitive).
    bool IsBossLevel = false;
    bool IsNormalLevel = false;
    bool IsBonusLevel = false;
    // 0-based place of the level in the player's progress, set by the levels manager before
    // Initialize().
    int LevelIndex = 0;

    // 1 after a win, 0 after a loss, else the template's value.
    virtual float Progress() const { return _defaultProgress; }
    engine::Transform* SpawnObjectsRoot() const override { return _spawnObjectsRoot.Get(); }
    virtual engine::Transform* CanvasUiSpawnObjectsRoot() const { return _canvasUiSpawnObjectsRoot.Get(); }
    virtual bool IsLevelFinished() const { return _currentState == CommonLevelState::Finished; }
    // The camera controller's transform; null without a controller.
    engine::Transform* PlayableGameCenterPoint() const override;
    virtual std::unique_ptr<CommonLevelFinishInfo> DefaultFinishInfo() const { return std::make_unique<CommonLevelFinishInfo>(); }

    void Initialize() override;
    void Dispose() override;
    virtual void StartLevel();
    virtual void FinishLevel(bool isWin);

    // The level's marker connector of `type` if it is a T; the base level has none.
    template <class T>
    T* GetWorldObjectConnector(const std::string& type) const {
        return dynamic_cast<T*>(WorldObjectConnector(type));
    }

    ::CameraController* CameraController() const override { return _cameraController.Get(); }
    const std::string& LevelType() const { return _levelType; }
    const std::string& LevelDifficulty() const { return _levelDifficulty; }
    const std::string& LevelGameMode() const { return _levelGameMode; }
    const std::string& TutorialType() const { return _tutorialType; }
    CommonLevelFinishInfo& FinishInfo();
    // Game seconds since StartLevel().
    float PlayTime() const;
    // Computed on first read and kept.
    bool IsTutorial();
    CommonLevelChildLoader* LevelChildLoader() const { return _levelChildLoader.Get(); }
    void SetLevelChildLoader(CommonLevelChildLoader* loader);
    CommonLevelState CurrentState() const { return _currentState; }
    void SetCurrentState(CommonLevelState state);

protected:
    virtual engine::Component* WorldObjectConnector(const std::string& /*type*/) const { return nullptr; }

    std::string _levelType = "Normal";
    std::string _levelDifficulty = "normal";
    std::string _levelGameMode = "classic";
    std::string _tutorialType = "None";
    engine::Ref<::CameraController> _cameraController;
    engine::Ref<engine::Transform> _spawnObjectsRoot;
    engine::Ref<engine::Transform> _canvasUiSpawnObjectsRoot;
    engine::Ref<CommonLevelChildLoader> _levelChildLoader;
    float _defaultProgress = 0;

private:
    std::unique_ptr<CommonLevelFinishInfo> _finishInfo;
    CommonLevelState _currentState = CommonLevelState::None;
    std::optional<bool> _isTutorial;
    float _timeStart = 0;
    bool _isFinishing = false;
};
