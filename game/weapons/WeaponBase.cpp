/*
 * Turns a hit record into damage on the struck object. CalculateDamage rules out objects without a
 * receiver and excluded ids, completes the record, delivers it and then plays the matching
 * feedback. The caller supplies the struck object, the hit point and the motion data.
 */
#include "game/weapons/WeaponBase.h"

#include <algorithm>

#include "framework/audio/SfxAudioSystem.h"
#include "framework/haptics/TapticManager.h"
#include "game/damage/IDamageable.h"
#include "game/fighters/Character.h"
#include "engine/core/FieldCodec.h"

ENGINE_REGISTER(WeaponBase);

void WeaponBase::DeclareFields(engine::FieldList<WeaponBase>& fields) {
    fields.Add("_excludeEntityIds", &WeaponBase::_excludeEntityIds).Add("_damages", &WeaponBase::_damages);
}

namespace {

// Compares addresses, so a null id matches an empty entry.
bool Contains(const std::vector<engine::Ref<LevelEntityId>>& ids, const LevelEntityId* id) {
    return std::any_of(ids.begin(), ids.end(), [id](const engine::Ref<LevelEntityId>& entry) { return entry.Get() == id; });
}

}  // namespace

int WeaponBase::CalculateDamage(DamageInfo& info) {
    engine::GameObject* object = info.DamagedObject.Get();
    IDamageable* receiver = object != nullptr ? object->GetComponent<IDamageable>() : nullptr;
    if (receiver == nullptr) return 0;
    // Read before the hit: the receiver may be gone once it has taken it.
    LevelEntityId* id = receiver->Id();
    if (Contains(_excludeEntityIds, id)) return 0;
    // This is the caller's own record: the values written here remain even when CanDamage refuses
    // below.
    info.Owner = _owner.Get();
    info.Direction = info.Velocity().Normalized();
    info.Damageable = dynamic_cast<engine::Component*>(receiver);
    info.Force = info.Magnitude;
    if (!receiver->CanDamage()) return 0;
    info.DamagedRigidbody = receiver->DamagedRigidbody(info.DamagePoint);
    const engine::Ref<WeaponBase> self(this);
    receiver->Damage(info);
    // The hit may destroy this weapon too; it still counts, but _damages can no longer be read.
    if (self == nullptr) return 1;
    // Each setup that lists the id plays, not just the first.
    for (const DamageWeaponSetup& setup : _damages) {
        if (!Contains(setup.Ids, id)) continue;
        TapticPlugin::TapticManager::Instance().Impact(setup.Impact);
        if (setup.Audio != nullptr) SfxAudioSystem::Instance()->Play(setup.Audio.Get());
    }
    return 1;
}
