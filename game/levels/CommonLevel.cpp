/*
 * Moves a level through its states and raises the matching events, while keeping the result
 * record, progress and start time that listeners read. State changes go through SetCurrentState,
 * which drops repeats. Listeners run synchronously and may destroy the level, so FinishLevel and
 * Dispose check a handle to themselves before touching members again.
 */
#include "game/levels/CommonLevel.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Runtime.h"
#include "framework/values/LevelTypes.h"
#include "game/levels/LevelTutorialTypes.h"

ENGINE_REGISTER(CommonLevel);

namespace {
float GameTime() { return static_cast<float>(engine::Runtime::Current().GetTime().GetTime()); }
}  // namespace

void CommonLevel::DeclareFields(engine::FieldList<CommonLevel>& fields) {
    fields.Add("_levelType", &CommonLevel::_levelType)
        .Add("_levelDifficulty", &CommonLevel::_levelDifficulty)
        .Add("_levelGameMode", &CommonLevel::_levelGameMode)
        .Add("_tutorialType", &CommonLevel::_tutorialType)
        .Add("_cameraController", &CommonLevel::_cameraController)
        .Add("_spawnObjectsRoot", &CommonLevel::_spawnObjectsRoot)
        .Add("_canvasUiSpawnObjectsRoot", &CommonLevel::_canvasUiSpawnObjectsRoot)
        .Add("_levelChildLoader", &CommonLevel::_levelChildLoader)
        .Add("_defaultProgress", &CommonLevel::_defaultProgress);
}

engine::Transform* CommonLevel::PlayableGameCenterPoint() const {
    ::CameraController* controller = CameraController();
    return controller != nullptr ? &controller->GetTransform() : nullptr;
}

void CommonLevel::Initialize() {
    IsBossLevel = _levelType == LevelTypes::Boss;
    IsNormalLevel = _levelType == LevelTypes::Normal;
    IsBonusLevel = _levelType == LevelTypes::Bonus;
    // Child templates are loaded before the state changes, so listeners of Initialized run after
    // loading. The camera controller is initialised only after those listeners return.
    if (CommonLevelChildLoader* loader = LevelChildLoader()) loader->LoadPrefabsToLevel();
    SetCurrentState(CommonLevelState::Initialized);
    if (::CameraController* controller = CameraController()) controller->Initialize();
}

void CommonLevel::StartLevel() {
    SetCurrentState(CommonLevelState::Started);
    // The start time is taken before OnLevelStarted, so its listeners read a PlayTime counted from
    // this start.
    _timeStart = GameTime();
    OnLevelStarted.Raise();
}

void CommonLevel::FinishLevel(bool isWin) {
    // The state check stops a second finish later on; the flag stops one made inside the
    // listeners, when the state is not yet Finished.
    if (_currentState == CommonLevelState::Finished || _isFinishing) return;
    CommonLevelFinishInfo& info = FinishInfo();
    info.IsWin = isWin;
    _defaultProgress = isWin ? 1.0f : 0.0f;
    // A listener may destroy the level on the spot; the handle tells.
    const engine::Ref<CommonLevel> self(this);
    _isFinishing = true;
    OnLevelFinished.Raise(info);
    if (!self) return;
    _isFinishing = false;
    if (_currentState != CommonLevelState::Finished) SetCurrentState(CommonLevelState::Finished);
}

void CommonLevel::Dispose() {
    // Either event below can destroy the level, so the handle is tested after each before the next
    // member is used.
    const engine::Ref<CommonLevel> self(this);
    SetCurrentState(CommonLevelState::Disposed);
    if (!self) return;
    OnLevelDisposed.Raise();
    if (!self) return;
    if (::CameraController* controller = CameraController()) controller->Dispose();
}

CommonLevelFinishInfo& CommonLevel::FinishInfo() {
    // The record is made on first use and then kept, so values filled in before the finish
    // survive; FinishLevel overwrites only IsWin.
    if (!_finishInfo) _finishInfo = DefaultFinishInfo();
    // A subclass that answers none still gets a record to fill.
    if (!_finishInfo) _finishInfo = std::make_unique<CommonLevelFinishInfo>();
    return *_finishInfo;
}

// Started at 12.5 and read at 20, this gives 7.5. Before StartLevel the start time is 0, so the
// result is the whole game time.
float CommonLevel::PlayTime() const { return GameTime() - _timeStart; }

bool CommonLevel::IsTutorial() {
    if (!_isTutorial) _isTutorial = _tutorialType != LevelTutorialTypes::None;
    return *_isTutorial;
}

void CommonLevel::SetLevelChildLoader(CommonLevelChildLoader* loader) { _levelChildLoader = loader; }

void CommonLevel::SetCurrentState(CommonLevelState state) {
    if (_currentState == state) return;
    // The state is stored before the event, so a listener reading CurrentState sees the new value.
    // Nothing touches the level after the raise, so a listener may destroy it.
    _currentState = state;
    OnLevelStateChanged.Raise(state);
}
