/*
 * Carries out the physics of a single body part and answers damage queries from the state of its
 * owner. ApplyNewState looks up the entry for a fighter state and applies it in steps: velocities,
 * then kinematic and collision switches, then gravity and joint drives. Initialize records the
 * joint's connection and raises the flag that OnEnable and OnDisable test, so before that call
 * they leave the joint alone. SetAttachInfo stores the pull that FixedUpdate turns into a force.
 */
#include "game/ragdoll/CollisionEntity.h"

#include <limits>

#include "game/damage/CharacterHealthComponent.h"
#include "game/fighters/Character.h"
#include "engine/core/FieldCodec.h"

ENGINE_REGISTER(CollisionEntity);

void CollisionEntity::DeclareFields(engine::FieldList<CollisionEntity>& fields) {
    fields.Add("_canDamage", &CollisionEntity::_canDamage)
        .Add("_rigidbody", &CollisionEntity::_rigidbody)
        .Add("_collider", &CollisionEntity::_collider)
        .Add("_collisionEntitySettings", &CollisionEntity::_collisionEntitySettings)
        .Add("_configurableJoint", &CollisionEntity::_configurableJoint)
        .Add("_childRigidbodies", &CollisionEntity::_childRigidbodies);
}

void CollisionEntity::OnValidate() {
    if (_rigidbody == nullptr) _rigidbody = GetComponent<engine::Rigidbody>();
    if (_collider == nullptr) _collider = GetComponent<engine::Collider>();
    if (_configurableJoint == nullptr) _configurableJoint = GetComponent<engine::ConfigurableJoint>();
}

LevelEntityId* CollisionEntity::Id() const {
    const Character* owner = _owner.Get();
    return owner != nullptr ? owner->Id() : nullptr;
}

// The owner is looked up at each call, so a part with no owner, or whose owner has no health
// component, cannot be damaged.
bool CollisionEntity::CanDamage() const {
    const Character* owner = _owner.Get();
    if (!_canDamage || owner == nullptr || owner->IsImmortally) return false;
    const CharacterHealthComponent* health = owner->HealthComponent();
    return health != nullptr && health->CurrentHealth() > 0;
}

engine::GameObject* CollisionEntity::OwnerGameObject() const {
    const Character* owner = _owner.Get();
    return owner != nullptr ? owner->GetGameObject() : nullptr;
}

// The strict comparison keeps the earlier of two equal distances: 0.8, 0.3, 0.3 picks the second
// body. The part's own body is returned only for an empty child list; a list whose references are
// all null gives null.
engine::Rigidbody* CollisionEntity::DamagedRigidbody(engine::Vector3 point) const {
    engine::Rigidbody* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const engine::Ref<engine::Rigidbody>& child : _childRigidbodies) {
        engine::Rigidbody* body = child.Get();
        if (body == nullptr) continue;
        const float distance = engine::Vector3::Distance(body->GetTransform().GetPosition(), point);
        if (distance < best) {
            best = distance;
            nearest = body;
        }
    }
    return _childRigidbodies.empty() ? _rigidbody.Get() : nearest;
}

// Has to run while the joint is still connected, since the body found here is the one OnEnable
// reconnects. A part without a joint returns early and keeps the reset flag as it was.
void CollisionEntity::Initialize() {
    engine::ConfigurableJoint* joint = _configurableJoint.Get();
    if (joint == nullptr) return;
    _canResetRigidbody = true;
    _connectedBody = joint->GetConnectedBody();
    _defaultRotation = GetTransform().GetRotation();
}

void CollisionEntity::OnEnable() {
    engine::ConfigurableJoint* joint = _configurableJoint.Get();
    if (!_canResetRigidbody || joint == nullptr) return;
    // The rotation comes first so that the joint is reconnected with the part in its remembered
    // pose.
    GetTransform().SetRotation(_defaultRotation);
    joint->SetConnectedBody(_connectedBody.Get());
}

void CollisionEntity::OnDisable() {
    engine::ConfigurableJoint* joint = _configurableJoint.Get();
    if (_canResetRigidbody && joint != nullptr) joint->SetConnectedBody(nullptr);
}

void CollisionEntity::ApplyNewState(CharacterState state) {
    const CollisionEntitySettings* settings = _collisionEntitySettings.Get();
    const CollisionEntityStateInfo* info = settings != nullptr ? settings->Find(state) : nullptr;
    // A state without an entry, or a part without settings, leaves body, collider and joint
    // unchanged.
    if (info == nullptr) return;
    engine::Rigidbody* body = _rigidbody.Get();
    if (body != nullptr && info->ShouldSetZeroVelocity) {
        body->SetVelocity({});
        // The round trip through kinematic is only marked and may cancel out before the next
        // step, so the spin is zeroed here as well.
        body->SetAngularVelocity({});
        // The flag is saved and put back, so this step leaves the body as kinematic as it was;
        // SwitchEnabling below may then change it.
        const bool kinematic = body->IsKinematic();
        body->SetIsKinematic(true);
        body->SetIsKinematic(kinematic);
    }
    // Without physics settings the kinematic flag and the collider stay as they are, while gravity
    // and the joint drives are still applied.
    if (const CollisionEntityPhysicsSettings* physics = info->PhysicsSettings.Get()) SwitchEnabling(*physics);
    if (body != nullptr) body->SetUseGravity(info->UseGravity);
    if (engine::ConfigurableJoint* joint = _configurableJoint.Get()) {
        joint->SetAngularXDrive(info->AngularJointDrive.ToJointDrive());
        joint->SetAngularYZDrive(info->AngularJointDrive.ToJointDrive());
    }
}

// The kinematic flag is the inverse of IsPhysicsActive: false gives a kinematic body with
// collision detection and collider off. On the main part this is the flag the ragdoll controller
// reads as limp.
void CollisionEntity::SwitchEnabling(const CollisionEntityPhysicsSettings& settings) {
    if (engine::Rigidbody* body = _rigidbody.Get()) {
        body->SetIsKinematic(!settings.IsPhysicsActive);
        body->SetDetectCollisions(settings.IsPhysicsActive);
    }
    if (engine::Collider* collider = _collider.Get()) collider->SetEnabled(settings.IsPhysicsActive);
}

// The new drag damps the pull, and stopping the body keeps its earlier speed from adding to it. A
// Speed of 0 or less switches the pull off in FixedUpdate.
void CollisionEntity::SetAttachInfo(CollisionEntityAttachInfo info) {
    _currentAttachInfo = std::move(info);
    if (engine::Rigidbody* body = _rigidbody.Get()) {
        body->SetDrag(_currentAttachInfo.Drag);
        Stop();
    }
}

void CollisionEntity::SetPosition(engine::Vector3 position) {
    if (engine::Rigidbody* body = _rigidbody.Get()) body->SetPosition(position);
    else GetTransform().SetPosition(position);
}

// A kinematic body is passed over, since its motion does not come from these velocities.
void CollisionEntity::Stop() {
    engine::Rigidbody* body = _rigidbody.Get();
    if (body == nullptr || body->IsKinematic()) return;
    body->SetVelocity({});
    body->SetAngularVelocity({});
}

// The force grows with the distance left, like a spring. With the target at (2, 0, 0), offset (0,
// 1, 0), the body at the origin and Speed 10, it is (20, 10, 0). If the target is gone, no force
// is applied.
void CollisionEntity::FixedUpdate() {
    if (_currentAttachInfo.Speed <= 0) return;
    const engine::Transform* target = _currentAttachInfo.Target.Get();
    engine::Rigidbody* body = _rigidbody.Get();
    if (target == nullptr || body == nullptr) return;
    body->AddForce((target->GetPosition() + _currentAttachInfo.Offset - body->GetPosition()) * _currentAttachInfo.Speed);
}
