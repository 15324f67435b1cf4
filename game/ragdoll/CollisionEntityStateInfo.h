/*
 * A plain record tying one fighter state to the physics settings, gravity, velocity and
 * joint-drive values a body part takes in it; CollisionEntitySettings::Find returns pointers to
 * such entries.
 */
#pragma once
// How a body part behaves in one fighter state.
#include "game/fighters/CharacterState.h"
#include "game/ragdoll/CollisionEntityPhysicsSettings.h"
#include "game/ragdoll/CustomJointDrive.h"

struct CollisionEntityStateInfo {
    static void DeclareFields(engine::FieldList<CollisionEntityStateInfo>& fields);

    ::CharacterState CharacterState = ::CharacterState::None;
    engine::Ref<CollisionEntityPhysicsSettings> PhysicsSettings;
    bool UseGravity = true;
    bool ShouldSetZeroVelocity = false;
    CustomJointDrive AngularJointDrive = CustomJointDrive::Default();
};
