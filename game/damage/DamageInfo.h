#pragma once
// One hit, as it travels from a damage source to one receiver. Each source keeps one record
// (its Damage and ForceMultiplier are editor data) and overwrites the run-time fields for every
// hit; a receiver that keeps a record (the health component's LastDamageInfo) keeps a copy.
// Every reference is a handle, so a kept record reads its dead objects as empty.
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

class Character;
class IDamageable;
class SlicerBlade;

class DamageInfo {
public:
    static void DeclareFields(engine::FieldList<DamageInfo>& fields);

    float Damage = 0;
    float ForceMultiplier = 1;

    engine::Vector3 Velocity() const { return _velocity; }
    // Also sets Magnitude to the length.
    void SetVelocity(engine::Vector3 velocity);

    engine::Vector3 Direction;
    engine::Vector3 DamagePoint;
    float Force = 0;
    float Magnitude = 0;
    engine::Ref<engine::Rigidbody> DamagedRigidbody;
    engine::Ref<engine::GameObject> DamagedObject;
    engine::Ref<Character> Owner;
    engine::Ref<SlicerBlade> Slicer;
    // The receiver (always an IDamageable component; see Receiver()).
    engine::Ref<engine::Component> Damageable;

    IDamageable* Receiver() const;
    // The collided object and the first contact point (none without contacts).
    void FillDefault(const engine::Collision& collision);
    void FillDefault(engine::GameObject* object);

private:
    engine::Vector3 _velocity;
};
