#pragma once
// Whatever a hit can land on: a fighter's body part, a bullet, an obstacle. Implemented by
// components only, so a damage record can hold its receiver as a component handle; the lookup
// on a hit object is GetComponent<IDamageable>().
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine
class DamageInfo;
class LevelEntityId;

class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual LevelEntityId* Id() const = 0;
    virtual bool CanDamage() const = 0;
    virtual engine::GameObject* OwnerGameObject() const = 0;
    // The body piece that should take the push of a hit at `point`.
    virtual engine::Rigidbody* DamagedRigidbody(engine::Vector3 point) const = 0;
    virtual void Damage(DamageInfo& info) = 0;
};
