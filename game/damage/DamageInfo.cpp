/*
 * Fills in and reads the run-time part of a hit record; a source calls FillDefault for what was
 * struck, and Receiver turns the stored component back into its damage interface.
 */
#include "game/damage/DamageInfo.h"

#include "game/damage/IDamageable.h"
#include "game/fighters/Character.h"
#include "game/standins/SlicerBlade.h"
#include "engine/core/FieldCodec.h"

void DamageInfo::DeclareFields(engine::FieldList<DamageInfo>& fields) {
    fields.Add("Damage", &DamageInfo::Damage).Add("ForceMultiplier", &DamageInfo::ForceMultiplier);
}

void DamageInfo::SetVelocity(engine::Vector3 velocity) {
    _velocity = velocity;
    Magnitude = velocity.Magnitude();
}

// Null when the handle is empty or its component is not an IDamageable.
IDamageable* DamageInfo::Receiver() const { return dynamic_cast<IDamageable*>(Damageable.Get()); }

void DamageInfo::FillDefault(const engine::Collision& collision) {
    DamagedObject = collision.gameObject;
    if (!collision.contacts.empty()) DamagePoint = collision.contacts.front().point;
}

void DamageInfo::FillDefault(engine::GameObject* object) { DamagedObject = object; }
