#pragma once
// Two groups of scene objects switched in opposition: `enabledGameObjects` are active exactly
// when the switch is on, `disabledGameObjects` exactly when it is off. The last state applied
// is remembered (not serialized) so repeated requests do nothing unless forced. Destroyed
// objects in the groups are skipped.
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"

class GameObjectsSwitcher {
public:
    std::vector<engine::Ref<engine::GameObject>> enabledGameObjects;
    std::vector<engine::Ref<engine::GameObject>> disabledGameObjects;

    static void DeclareFields(engine::FieldList<GameObjectsSwitcher>& fields);

    void SwitchActivity(bool isEnabled, bool isForce = false);
    // Gives both groups the same activity and forgets the remembered state.
    void SwitchFullActivity(bool isEnabled);
    static void Switch(bool isEnabled, const std::vector<engine::Ref<engine::GameObject>>& gameObjects);

private:
    std::optional<bool> _isActive;
};
