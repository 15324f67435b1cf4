#pragma once
// Stand-in for the fighter's weapon owner: records the weapons handed to it and gives them
// their owner; disposal drops them.
#include <vector>

#include "engine/core/Component.h"
#include "framework/singletons/Lifecycle.h"

class Character;
class WeaponBase;

class CharacterWeaponControllerGame : public engine::Behaviour, public IFullInititable {
    ENGINE_CLASS(CharacterWeaponControllerGame, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<CharacterWeaponControllerGame>& fields);

    void Initialize() override { ++InitializeCount; }
    void Dispose() override;
    void InitializeWeapon(WeaponBase* weapon);
    const std::vector<engine::Ref<WeaponBase>>& Weapons() const { return _weapons; }

    int InitializeCount = 0;

private:
    engine::Ref<Character> _character;
    std::vector<engine::Ref<WeaponBase>> _weapons;
};
