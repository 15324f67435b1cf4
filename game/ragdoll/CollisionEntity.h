#pragma once
// One body part of a fighter: a rigid body with its collider that knows its owner, takes hits
// (as an IDamageable it forwards them to OnDamagedEvent, which the ragdoll controller handles),
// switches its physics per fighter state from its settings asset and can be pulled toward a
// target by a spring each physics step. A part with a configurable joint remembers the joint's
// connected body and its own rotation at Initialize: disabling the part lets go of the body,
// enabling it again puts the rotation back and reconnects.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "framework/singletons/Lifecycle.h"
#include "game/damage/DamageInfo.h"
#include "game/damage/IDamageable.h"
#include "game/fighters/CharacterState.h"
#include "game/ragdoll/CollisionEntityAttachInfo.h"
#include "game/ragdoll/CollisionEntitySettings.h"

class Character;

class CollisionEntity : public engine::Behaviour, public IDamageable, public IFullInititable {
    ENGINE_CLASS(CollisionEntity, engine::Behaviour)

public:
    static void DeclareFields(engine::FieldList<CollisionEntity>& fields);

    engine::Event<DamageInfo&> OnDamagedEvent;

    engine::Rigidbody* Rigidbody() const { return _rigidbody.Get(); }
    engine::Collider* Collider() const { return _collider.Get(); }
    engine::ConfigurableJoint* ConfigurableJoint() const { return _configurableJoint.Get(); }
    Character* Owner() const { return _owner.Get(); }
    void SetOwner(Character* owner) { _owner = owner; }
    const CollisionEntityAttachInfo& CurrentAttachInfo() const { return _currentAttachInfo; }
    bool CanResetRigidbody() const { return _canResetRigidbody; }
    void SetCanResetRigidbody(bool value) { _canResetRigidbody = value; }

    // IDamageable: the owner's id and object; damageable while the part allows it and the
    // owner is mortal and alive.
    LevelEntityId* Id() const override;
    bool CanDamage() const override;
    engine::GameObject* OwnerGameObject() const override;
    // The nearest child body (the first of equal distances), else the part's own body.
    engine::Rigidbody* DamagedRigidbody(engine::Vector3 point) const override;
    void Damage(DamageInfo& info) override { OnDamagedEvent.Raise(info); }

    void Initialize() override;
    void Dispose() override {}
    void ApplyNewState(CharacterState state);
    void SwitchEnabling(const CollisionEntityPhysicsSettings& settings);
    void SetAttachInfo(CollisionEntityAttachInfo info);
    // Moves transform and body together.
    void SetPosition(engine::Vector3 position);
    // Zero linear and angular velocity.
    void Stop();

    void OnValidate() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    bool _canDamage = false;
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<engine::Collider> _collider;
    engine::Ref<CollisionEntitySettings> _collisionEntitySettings;
    engine::Ref<engine::ConfigurableJoint> _configurableJoint;
    std::vector<engine::Ref<engine::Rigidbody>> _childRigidbodies;
    CollisionEntityAttachInfo _currentAttachInfo = CollisionEntityAttachInfo::ZeroAttach();
    bool _canResetRigidbody = false;
    engine::Ref<Character> _owner;
    engine::Quaternion _defaultRotation;
    engine::Ref<engine::Rigidbody> _connectedBody;
};
