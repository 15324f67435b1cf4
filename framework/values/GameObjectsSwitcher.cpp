/*
 * Drives two object lists in opposition, or both alike, and remembers the last opposed state to
 * skip repeats. Empty references are passed over.
 */
#include "framework/values/GameObjectsSwitcher.h"

#include "engine/core/FieldCodec.h"

void GameObjectsSwitcher::DeclareFields(engine::FieldList<GameObjectsSwitcher>& fields) {
    fields.Add("enabledGameObjects", &GameObjectsSwitcher::enabledGameObjects)
        .Add("disabledGameObjects", &GameObjectsSwitcher::disabledGameObjects);
}

void GameObjectsSwitcher::SwitchActivity(bool isEnabled, bool isForce) {
    if (_isActive.has_value() && *_isActive == isEnabled && !isForce) return;
    _isActive = isEnabled;
    Switch(isEnabled, enabledGameObjects);
    // Runs second, so an object in both lists ends with the state of the disabled list.
    Switch(!isEnabled, disabledGameObjects);
}

void GameObjectsSwitcher::SwitchFullActivity(bool isEnabled) {
    // Both lists now share one state, which _isActive cannot express; clearing it makes the next
    // SwitchActivity apply even without isForce.
    _isActive.reset();
    Switch(isEnabled, enabledGameObjects);
    Switch(isEnabled, disabledGameObjects);
}

void GameObjectsSwitcher::Switch(bool isEnabled, const std::vector<engine::Ref<engine::GameObject>>& gameObjects) {
    for (const auto& gameObject : gameObjects)
        if (engine::GameObject* target = gameObject.Get()) target->SetActive(isEnabled);
}
