/*
 * Lists the editor data of a weapon's extra feedback; it has no behaviour.
 */
#include "game/damage/DamageWeaponSetup.h"
#include "engine/core/FieldCodec.h"

void DamageWeaponSetup::DeclareFields(engine::FieldList<DamageWeaponSetup>& fields) {
    fields.Add("Ids", &DamageWeaponSetup::Ids).Add("Audio", &DamageWeaponSetup::Audio).Add("Impact", &DamageWeaponSetup::Impact);
}
