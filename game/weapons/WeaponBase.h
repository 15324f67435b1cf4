#pragma once
// The base of every weapon. So far it holds what a hit needs: the owner fighter, the receivers
// it never damages and its extra feedback per receiver id, and the one damage routine every
// weapon and the thrown weapon use. CalculateDamage answers 1 when the record reached a
// receiver that may be damaged (also when that receiver then refused it, as a Damaged fighter
// does) and 0 otherwise; the receiver may destroy itself (or the whole fighter) while it
// takes the hit, so nothing of it is read afterwards.
#include <vector>

#include "engine/core/Component.h"
#include "game/damage/DamageInfo.h"
#include "game/damage/DamageWeaponSetup.h"

class WeaponBase : public engine::Behaviour {
    ENGINE_CLASS(WeaponBase, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<WeaponBase>& fields);

    Character* Owner() const { return _owner.Get(); }
    void SetOwner(Character* owner) { _owner = owner; }
    const std::vector<engine::Ref<LevelEntityId>>& ExcludeEntityIds() const { return _excludeEntityIds; }

protected:
    int CalculateDamage(DamageInfo& info);

    std::vector<engine::Ref<LevelEntityId>> _excludeEntityIds;
    std::vector<DamageWeaponSetup> _damages;

private:
    engine::Ref<Character> _owner;
};
