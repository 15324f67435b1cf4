/*
 * Stores a state change and runs the callback registered for it. Callbacks sit in a map from the
 * new state to a list of entries, each naming the previous state it applies to. RegisterState
 * fills that map; SetGameState updates both state fields, has RunTransition search the list, then
 * raises the event.
 */
#include "framework/states/GameStateManager.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/log/Log.h"

ENGINE_REGISTER(GameStateManager);

void GameStateManager::SetGameState(::GameState value) {
    if (value == _gameState) return;
    const ::GameState previous = _gameState;
    // Both fields change before the callback runs, so a callback reading the manager sees the new
    // pair, and a nested SetGameState is compared with the new state.
    _prevState = previous;
    _gameState = value;
    RunTransition(value, previous);
    OnGameStateChanged.Raise(_gameState);
}

void GameStateManager::RegisterState(::GameState state, ::GameState prevState, std::function<void()> callback) {
    _registeredStates[state].push_back(GameStateSwitchInfo{prevState, std::move(callback)});
}

void GameStateManager::RegisterState(::GameState state, const std::vector<::GameState>& prevStates,
                                     std::function<void()> callback) {
    // Every entry gets its own copy of the callback; an empty array registers nothing.
    for (const ::GameState prevState : prevStates) RegisterState(state, prevState, callback);
}

void GameStateManager::RunTransition(::GameState state, ::GameState prevState) {
    const auto list = _registeredStates.find(state);
    if (list == _registeredStates.end()) return;
    // A copy: the callback may register further transitions, which moves the list's storage.
    std::function<void()> callback;
    for (const GameStateSwitchInfo& info : list->second) {
        if (info.PrevState != prevState) continue;
        callback = info.Callback;
        break;
    }
    // Empty when no entry matched or the matching one holds no function; calling it would throw
    // std::bad_function_call.
    if (!callback) return;
    // A failing transition must not keep the change from being announced.
    try {
        callback();
    } catch (const std::exception& error) {
        engine::LogException("GameStateManager: the transition to state " + std::to_string(static_cast<int>(state)) +
                             " failed: " + error.what());
    } catch (...) {
        engine::LogException("GameStateManager: the transition to state " + std::to_string(static_cast<int>(state)) + " failed");
    }
}
