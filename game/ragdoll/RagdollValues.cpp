// Field lists and registration of the ragdoll's small value types and settings assets.
#include "engine/core/MathJson.h"
#include "game/ragdoll/CharacterPushInfo.h"
#include "game/ragdoll/CollisionEntitySettings.h"
#include "engine/core/FieldCodec.h"

ENGINE_REGISTER(CollisionEntityPhysicsSettings);
ENGINE_REGISTER(CollisionEntitySettings);

// As in the other field lists here, the quoted name is separate from the member pointer: renaming
// the member alone leaves the declared name as it was.
void CharacterPushInfo::DeclareFields(engine::FieldList<CharacterPushInfo>& fields) {
    fields.Add("Force", &CharacterPushInfo::Force).Add("Iterations", &CharacterPushInfo::Iterations);
}

void CustomJointDrive::DeclareFields(engine::FieldList<CustomJointDrive>& fields) {
    fields.Add("PositionSpring", &CustomJointDrive::PositionSpring)
        .Add("PositionDamper", &CustomJointDrive::PositionDamper)
        .Add("MaximumForce", &CustomJointDrive::MaximumForce);
}

void CollisionEntityPhysicsSettings::DeclareFields(engine::FieldList<CollisionEntityPhysicsSettings>& fields) {
    fields.Add("IsPhysicsActive", &CollisionEntityPhysicsSettings::IsPhysicsActive);
}

void CollisionEntityStateInfo::DeclareFields(engine::FieldList<CollisionEntityStateInfo>& fields) {
    // PhysicsSettings refers to an asset that several entries can share, while AngularJointDrive
    // is held by value and described by its own field list above.
    fields.Add("CharacterState", &CollisionEntityStateInfo::CharacterState)
        .Add("PhysicsSettings", &CollisionEntityStateInfo::PhysicsSettings)
        .Add("UseGravity", &CollisionEntityStateInfo::UseGravity)
        .Add("ShouldSetZeroVelocity", &CollisionEntityStateInfo::ShouldSetZeroVelocity)
        .Add("AngularJointDrive", &CollisionEntityStateInfo::AngularJointDrive);
}

void CollisionEntitySettings::DeclareFields(engine::FieldList<CollisionEntitySettings>& fields) {
    fields.Add("StateInfos", &CollisionEntitySettings::StateInfos);
}

// Scans in list order. The result points into StateInfos, so it is good only while this asset
// lives and the vector is not changed.
const CollisionEntityStateInfo* CollisionEntitySettings::Find(CharacterState state) const {
    for (const CollisionEntityStateInfo& info : StateInfos)
        if (info.CharacterState == state) return &info;
    // Null rather than a default entry, so a caller can tell a state with no entry from one whose
    // entry holds default values.
    return nullptr;
}
