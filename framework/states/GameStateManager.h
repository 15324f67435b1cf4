#pragma once
// The current and the previous game state, and the table of transition callbacks. A change
// runs the first callback registered for the pair (new state, previous state), then raises
// OnGameStateChanged with the state that is current at that moment: a callback that changes
// the state again has raised the event for the newer state already, and the outer change
// raises it once more with that same state. Setting the current state again does nothing.
// Made from the template at "Prefabs/GameStateManager", whose component is the game's
// subclass holding the transition table. Main thread only.
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Event.h"
#include "framework/singletons/SingletonMonoBehaviourResource.h"
#include "framework/states/GameState.h"

class GameStateManager : public SingletonMonoBehaviourResource<GameStateManager> {
    ENGINE_CLASS(GameStateManager, SingletonMonoBehaviourResource<GameStateManager>)

public:
    struct GameStateSwitchInfo {
        ::GameState PrevState = ::GameState::None;
        std::function<void()> Callback;
    };

    engine::Event<::GameState> OnGameStateChanged;

    ::GameState GameState() const { return _gameState; }
    void SetGameState(::GameState value);
    ::GameState PrevState() const { return _prevState; }
    void SetPrevState(::GameState value) { _prevState = value; }

    // Appends; a later entry for a pair already registered never runs.
    void RegisterState(::GameState state, ::GameState prevState, std::function<void()> callback);
    // One entry per previous state, in array order.
    void RegisterState(::GameState state, const std::vector<::GameState>& prevStates, std::function<void()> callback);

    // The instance as the subclass S; null when it is not one (or there is no instance).
    template <class S>
    static S* SpecificInstance() {
        return dynamic_cast<S*>(Instance());
    }

private:
    void RunTransition(::GameState state, ::GameState prevState);

    std::map<::GameState, std::vector<GameStateSwitchInfo>> _registeredStates;
    ::GameState _gameState = ::GameState::None;
    ::GameState _prevState = ::GameState::None;
};
