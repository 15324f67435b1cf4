#pragma once
// A scene component bound to one game state: its state object is shown, and the level camera
// optionally moved, while that state is current. Adopted from a template by a start-up step,
// which runs Initialize(); it starts hidden. A change to its state queues the show for the
// late phase of the same frame; the queued show runs only if the state is still current then
// and the entity is still hidden, and shows queued again before it runs collapse into it, so
// the entity ends every frame shown exactly when its state is current. A change away hides at
// once. Hide() gives the camera target back to the controller that Show() moved.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/singletons/SingletonMonoBehaviour.h"
#include "framework/camera/CameraController.h"
#include "framework/states/GameContainer.h"
#include "framework/states/GameState.h"
#include "framework/states/GameStateManager.h"
#include "framework/time/DelayManager.h"

template <class T>
class GameStateEntity : public SingletonMonoBehaviour<T> {
    ENGINE_CLASS_NAMED(GameStateEntity, SingletonMonoBehaviour<T>, "GameStateEntity")

public:
    static void DeclareFields(engine::FieldList<GameStateEntity>& fields) {
        fields.Add("_stateObject", &GameStateEntity::_stateObject)
            .Add("_gameState", &GameStateEntity::_gameState)
            .Add("_shouldChangeCamera", &GameStateEntity::_shouldChangeCamera)
            .Add("_cameraPoint", &GameStateEntity::_cameraPoint)
            .Add("_cameraType", &GameStateEntity::_cameraType);
    }

    void Initialize() override {
        SingletonMonoBehaviour<T>::Initialize();
        if (GameStateManager* manager = GameStateManager::Instance()) {
            manager->OnGameStateChanged.Remove(_stateChangedToken);
            const engine::Ref<GameStateEntity> self(this);
            _stateChangedToken = manager->OnGameStateChanged.Add(this, [self](::GameState state) {
                if (GameStateEntity* entity = self.Get()) entity->ApplyNewState(state);
            });
        }
        SwitchActivity(false, true);
    }

    virtual void Show() {
        SwitchActivity(true, false);
        if (!_shouldChangeCamera) return;
        ::CameraController* controller = GameContainer::HasInstance() ? GameContainer::Instance()->CameraController() : nullptr;
        if (controller != nullptr) MoveCamera(*controller);
    }

    virtual void Hide() {
        SwitchActivity(false, false);
        ReturnCamera();
    }

    virtual void SwitchActivity(bool isActive, bool /*isInitialize*/) {
        _isActive = isActive;
        if (engine::GameObject* stateObject = _stateObject.Get()) stateObject->SetActive(isActive);
    }

    ::GameState EntityGameState() const { return _gameState; }
    bool IsActive() const { return _isActive; }

protected:
    void ApplyNewState(::GameState newState) {
        if (newState == _gameState)
            TryShow();
        else
            TryHide();
    }

    void TryShow() {
        if (_isActive || _isShowQueued) return;
        DelayManager* delays = DelayManager::Instance();
        if (delays == nullptr) return;
        _isShowQueued = true;
        const engine::Ref<GameStateEntity> self(this);
        delays->ExecuteBeforeLateUpdate([self]() {
            GameStateEntity* entity = self.Get();
            if (entity == nullptr) return;
            entity->_isShowQueued = false;
            if (!entity->_isActive && entity->IsStateCurrent()) entity->Show();
        });
    }

    void TryHide() {
        if (_isActive) Hide();
    }

    // Switches the controller to this entity's preset and makes the camera point its target,
    // remembering the target it had. For subclasses that drive a controller of their own.
    void MoveCamera(::CameraController& controller) {
        if (!_cameraType.empty()) {
            const ::CameraInfo* current = controller.CurrentCameraInfo();
            if (current == nullptr || current->Type != _cameraType) controller.SetNewCameraInfo(_cameraType, {}, {}, false);
        }
        if (engine::Transform* point = _cameraPoint.Get()) {
            _prevCameraPoint = controller.CurrentTarget();
            _movedController = &controller;
            controller.SetCurrentTarget(point);
        }
    }

    void ReturnCamera() {
        ::CameraController* controller = _movedController.Get();
        _movedController.Reset();
        if (controller != nullptr) controller->SetCurrentTarget(_prevCameraPoint.Get());
        _prevCameraPoint.Reset();
    }

    engine::Ref<engine::GameObject> _stateObject;
    ::GameState _gameState = ::GameState::None;
    bool _shouldChangeCamera = true;
    engine::Ref<engine::Transform> _cameraPoint;
    std::string _cameraType;

    bool _isActive = false;
    engine::Ref<engine::Transform> _prevCameraPoint;

private:
    bool IsStateCurrent() const {
        const GameStateManager* manager = GameStateManager::HasInstance() ? GameStateManager::Instance() : nullptr;
        return manager != nullptr && manager->GameState() == _gameState;
    }

    engine::Ref<::CameraController> _movedController;
    engine::EventToken _stateChangedToken;
    bool _isShowQueued = false;
};
