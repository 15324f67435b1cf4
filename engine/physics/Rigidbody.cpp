/*
 * Keeps a body's settings and velocities in fields and passes them to its Bullet body while one is
 * in the world. Calls that need Bullet go through ReadyEntry(), which first applies what waits for
 * the entry, and then test Simulated(); without a Bullet body they fall back on the fields or the
 * transform. Switches that reconfigure the body are marked for a later apply, while gravity, drag,
 * constraints and sweep settings are written at once by ApplySettings(). The entry lives from
 * OnEnable() to Leave(), and both hand the colliders over through Reattach().
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

ENGINE_REGISTER(Rigidbody);

namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// `what` is the method name for the log. One NaN or infinite component rejects the whole vector,
// since Bullet would carry it on into the body's velocity and pose.
bool CheckVector(Vector3 v, const char* what) {
    if (Finite(v)) return true;
    LogError(std::string("Rigidbody::") + what + ": the value must be finite");
    return false;
}

// An entry can exist without a Bullet body, for example while it has no colliders. `inWorld` holds
// exactly while `rigid` exists, so a true result is what allows `_entry->rigid` to be
// dereferenced.
bool Simulated(const PhysicsEntry* entry) { return entry != nullptr && entry->inWorld; }

}  // namespace

// The list gets pointers to the members, not the setters, so the setters' range checks are not
// part of this path. The velocities and _maxDepenetrationVelocity are not declared.
void Rigidbody::DeclareFields(FieldList<Rigidbody>& fields) {
    fields.Add("isKinematic", &Rigidbody::_isKinematic);
    fields.Add("useGravity", &Rigidbody::_useGravity);
    fields.Add("mass", &Rigidbody::_mass);
    fields.Add("drag", &Rigidbody::_drag);
    fields.Add("detectCollisions", &Rigidbody::_detectCollisions);
    fields.Add("maxAngularVelocity", &Rigidbody::_maxAngularVelocity);
    fields.Add("constraints", &Rigidbody::_constraints);
    fields.Add("collisionDetectionMode", &Rigidbody::_collisionDetectionMode);
    fields.Add("solverIterations", &Rigidbody::_solverIterations);
    fields.Add("solverVelocityIterations", &Rigidbody::_solverVelocityIterations);
}

Rigidbody::~Rigidbody() { Leave(); }

// Does nothing without an entry or while the runtime is torn down; the field set by the caller
// keeps the value either way.
void Rigidbody::MarkModeChanged() {
    if (_entry == nullptr) return;
    if (PhysicsWorld::Impl* world = LiveWorldImpl()) world->MarkChanged(*_entry, ModeChange);
}

// Const for the getters' sake, yet it may reconfigure or rebuild the Bullet body. The result can
// be null or an entry outside the world, so callers pass it to Simulated() before they touch
// `rigid`.
PhysicsEntry* Rigidbody::ReadyEntry() const {
    if (_entry != nullptr && _entry->pending != 0)
        if (PhysicsWorld::Impl* world = LiveWorldImpl()) world->ApplyChanges(*_entry);
    return _entry;
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    if (_isKinematic == isKinematic) return;
    _isKinematic = isKinematic;
    MarkModeChanged();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    ApplySettings();
}

// Zero is refused because Bullet takes a mass of 0 as a static body and AddForce() divides by the
// mass.
void Rigidbody::SetMass(float mass) {
    if (!std::isfinite(mass) || mass <= 0) {
        LogError("Rigidbody::SetMass: the mass must be finite and above 0");
        return;
    }
    _mass = mass;
    MarkModeChanged();
}

void Rigidbody::SetDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0) {
        LogError("Rigidbody::SetDrag: the drag must be finite and not negative");
        return;
    }
    _drag = drag;
    ApplySettings();
}

void Rigidbody::SetDetectCollisions(bool detect) {
    if (_detectCollisions == detect) return;
    _detectCollisions = detect;
    MarkModeChanged();
}

// The condition runs ReadyEntry() before `_entry->rigid` is read, so the velocity comes from the
// body as it is after waiting changes.
Vector3 Rigidbody::GetVelocity() const {
    return Simulated(ReadyEntry()) ? FromBt(_entry->rigid->getLinearVelocity()) : _velocity;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    if (!CheckVector(velocity, "SetVelocity")) return;
    // Stored before the world test, so a velocity set while there is no Bullet body is kept and
    // returned by GetVelocity().
    _velocity = velocity;
    if (!Simulated(ReadyEntry())) return;
    _entry->rigid->setLinearVelocity(ToBt(velocity));
    // A sleeping body is not moved by Bullet, so without waking it the new velocity would have no
    // effect.
    _entry->rigid->activate(true);
}

Vector3 Rigidbody::GetAngularVelocity() const {
    return Simulated(ReadyEntry()) ? FromBt(_entry->rigid->getAngularVelocity()) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
    if (!CheckVector(velocity, "SetAngularVelocity")) return;
    // The length is capped and the direction kept: with a maximum of 7, (0, 10, 0) becomes (0, 7,
    // 0).
    velocity = Vector3::ClampMagnitude(velocity, _maxAngularVelocity);
    _angularVelocity = velocity;
    if (!Simulated(ReadyEntry())) return;
    _entry->rigid->setAngularVelocity(ToBt(velocity));
    _entry->rigid->activate(true);
}

void Rigidbody::SetMaxAngularVelocity(float maximum) {
    if (!std::isfinite(maximum) || maximum < 0) {
        LogError("Rigidbody::SetMaxAngularVelocity: the maximum must be finite and not negative");
        return;
    }
    _maxAngularVelocity = maximum;
    // Sends the current spin through the setter again so that a lowered maximum takes effect now;
    // this also wakes the body.
    SetAngularVelocity(GetAngularVelocity());
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    // Unlike a bad value in the other setters, unknown bits do not reject the call: they are
    // logged and masked off, and the valid ones are applied.
    if ((static_cast<int>(constraints) & ~static_cast<int>(RigidbodyConstraints::FreezeAll)) != 0) {
        LogError("Rigidbody::SetConstraints: " + std::to_string(static_cast<int>(constraints)) +
                 " holds bits that are no constraint");
        constraints = static_cast<RigidbodyConstraints>(static_cast<int>(constraints) &
                                                        static_cast<int>(RigidbodyConstraints::FreezeAll));
    }
    _constraints = constraints;
    ApplySettings();
    // The factors set by ApplySettings() scale forces and impulses but leave existing velocity
    // alone, so motion along a newly frozen axis has to be cut separately.
    ApplyConstraintsToVelocities();
}

// Zeroes the frozen components and keeps the others: (3, 2, 0) with FreezePositionY becomes (3, 0,
// 0). The fields take the result in each case, the Bullet body if it is dynamic.
void Rigidbody::ApplyConstraintsToVelocities() {
    if (_constraints == RigidbodyConstraints::None) return;
    auto cut = [this](Vector3 v, RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
        return Vector3{HasFlag(_constraints, x) ? 0.0f : v.x, HasFlag(_constraints, y) ? 0.0f : v.y,
                       HasFlag(_constraints, z) ? 0.0f : v.z};
    };
    const Vector3 linear = cut(GetVelocity(), RigidbodyConstraints::FreezePositionX,
                               RigidbodyConstraints::FreezePositionY, RigidbodyConstraints::FreezePositionZ);
    const Vector3 angular = cut(GetAngularVelocity(), RigidbodyConstraints::FreezeRotationX,
                                RigidbodyConstraints::FreezeRotationY, RigidbodyConstraints::FreezeRotationZ);
    _velocity = linear;
    _angularVelocity = angular;
    if (!Simulated(ReadyEntry()) || !_entry->dynamic) return;
    _entry->rigid->setLinearVelocity(ToBt(linear));
    _entry->rigid->setAngularVelocity(ToBt(angular));
}

// A negative field means the body has no maximum of its own, so 0 counts as a set value. Without a
// runtime or a physics world the answer is 10, the same as the world's initial default.
float Rigidbody::GetMaxDepenetrationVelocity() const {
    if (_maxDepenetrationVelocity >= 0) return _maxDepenetrationVelocity;
    Runtime* runtime = Runtime::TryCurrent();
    PhysicsWorld* world = runtime != nullptr ? runtime->FindService<PhysicsWorld>() : nullptr;
    return world != nullptr ? world->GetDefaultMaxDepenetrationVelocity() : 10.0f;
}

void Rigidbody::SetMaxDepenetrationVelocity(float maximum) {
    // Infinity passes this test on purpose of the range: it stands for no cap, so only NaN and
    // negative values are refused.
    if (std::isnan(maximum) || maximum < 0) {
        LogError("Rigidbody::SetMaxDepenetrationVelocity: the maximum must not be negative");
        return;
    }
    _maxDepenetrationVelocity = maximum;
}

int Rigidbody::GetSolverIterations() const {
    // Zero or less in the field means unset and reads the project's setting at each call, so a
    // later change there is seen.
    return _solverIterations > 0 ? _solverIterations : CurrentPhysicsSettings().solverIterations;
}

void Rigidbody::SetSolverIterations(int iterations) {
    if (iterations < 1) {
        LogError("Rigidbody::SetSolverIterations: " + std::to_string(iterations) + " is below 1");
        return;
    }
    _solverIterations = iterations;
}

int Rigidbody::GetSolverVelocityIterations() const {
    return _solverVelocityIterations > 0 ? _solverVelocityIterations : CurrentPhysicsSettings().solverVelocityIterations;
}

void Rigidbody::SetSolverVelocityIterations(int iterations) {
    if (iterations < 1) {
        LogError("Rigidbody::SetSolverVelocityIterations: " + std::to_string(iterations) + " is below 1");
        return;
    }
    _solverVelocityIterations = iterations;
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    // An enum can hold a cast integer outside its named values, hence the range test.
    if (static_cast<int>(mode) < 0 || static_cast<int>(mode) > 3) {
        LogError("Rigidbody::SetCollisionDetectionMode: " + std::to_string(static_cast<int>(mode)) + " is no mode");
        return;
    }
    _collisionDetectionMode = mode;
    ApplySettings();
}

Vector3 Rigidbody::GetPosition() const {
    // This is the Bullet pose, which can differ from the transform when that was written after the
    // last sync.
    return Simulated(ReadyEntry()) ? FromBt(_entry->rigid->getWorldTransform().getOrigin()) : GetTransform().GetPosition();
}

void Rigidbody::SetPosition(Vector3 position) {
    if (!CheckVector(position, "SetPosition")) return;
    // The transform is written first because SyncIn() takes the pose from it; syncing here lets
    // GetPosition() see the move without waiting for the next step.
    GetTransform().SetPosition(position);
    if (Simulated(ReadyEntry()))
        if (PhysicsWorld::Impl* world = LiveWorldImpl()) world->SyncIn(*_entry);
}

Quaternion Rigidbody::GetRotation() const {
    return Simulated(ReadyEntry()) ? FromBt(_entry->rigid->getWorldTransform().getRotation()) : GetTransform().GetRotation();
}

void Rigidbody::SetRotation(Quaternion rotation) {
    if (!std::isfinite(rotation.x) || !std::isfinite(rotation.y) || !std::isfinite(rotation.z) ||
        !std::isfinite(rotation.w)) {
        LogError("Rigidbody::SetRotation: the value must be finite");
        return;
    }
    GetTransform().SetRotation(rotation);
    if (Simulated(ReadyEntry()))
        if (PhysicsWorld::Impl* world = LiveWorldImpl()) world->SyncIn(*_entry);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!CheckVector(force, "AddForce")) return;
    if (_isKinematic) return;
    if (!Simulated(ReadyEntry())) {
        // Without a Bullet body, impulses and velocity changes add up in the field: an impulse of
        // 6 on a mass of 2 adds 3. Force and Acceleration act over a step's duration, so here they
        // are dropped.
        if (mode == ForceMode::Impulse) _velocity = _velocity + force * (1.0f / _mass);
        if (mode == ForceMode::VelocityChange) _velocity = _velocity + force;
        return;
    }
    btRigidBody& rigid = *_entry->rigid;
    rigid.activate(true);
    switch (mode) {
        case ForceMode::Force: rigid.applyCentralForce(ToBt(force)); break;
        case ForceMode::Acceleration: rigid.applyCentralForce(ToBt(force * _mass)); break;
        case ForceMode::Impulse: rigid.applyCentralImpulse(ToBt(force)); break;
        // Bullet divides an impulse by the mass, so multiplying first cancels it: a change of 3 on
        // a mass of 2 is an impulse of 6 and adds 3. ReadyEntry() has already applied a waiting
        // SetMass(), so both masses agree.
        case ForceMode::VelocityChange: rigid.applyCentralImpulse(ToBt(force * _mass)); break;
    }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!CheckVector(torque, "AddTorque")) return;
    // Unlike AddForce(), nothing is kept for a body outside the world, because the inertia needed
    // to turn a torque into spin is held by the Bullet body.
    if (_isKinematic || !Simulated(ReadyEntry())) return;
    btRigidBody& rigid = *_entry->rigid;
    rigid.activate(true);
    const btVector3 value = ToBt(torque);
    // Acceleration and velocity change ignore the inertia, as their names say.
    const btMatrix3x3 inertia = rigid.getInvInertiaTensorWorld().inverse();
    switch (mode) {
        case ForceMode::Force: rigid.applyTorque(value); break;
        case ForceMode::Acceleration: rigid.applyTorque(inertia * value); break;
        case ForceMode::Impulse: rigid.applyTorqueImpulse(value); break;
        case ForceMode::VelocityChange: rigid.applyTorqueImpulse(inertia * value); break;
    }
}

void Rigidbody::ApplySettings() {
    if (!Simulated(ReadyEntry())) return;
    btRigidBody& rigid = *_entry->rigid;
    if (_useGravity && !_isKinematic) {
        rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(ToBt(CurrentPhysicsWorld().GetGravity()));
    } else {
        // The flag keeps Bullet from giving the body the world's gravity again when it is added or
        // the world's gravity is set; zeroing the gravity alone would not last.
        rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(btVector3(0, 0, 0));
    }
    // Drag damps linear motion; angular damping is fixed at 0.05.
    rigid.setDamping(_drag, 0.05f);
    // A factor of 0 removes forces and impulses along a frozen axis, and 1 lets them through
    // unchanged.
    auto factor = [this](RigidbodyConstraints flag) { return HasFlag(_constraints, flag) ? 0.0f : 1.0f; };
    rigid.setLinearFactor(btVector3(factor(RigidbodyConstraints::FreezePositionX),
                                    factor(RigidbodyConstraints::FreezePositionY),
                                    factor(RigidbodyConstraints::FreezePositionZ)));
    rigid.setAngularFactor(btVector3(factor(RigidbodyConstraints::FreezeRotationX),
                                     factor(RigidbodyConstraints::FreezeRotationY),
                                     factor(RigidbodyConstraints::FreezeRotationZ)));
    if (_collisionDetectionMode == CollisionDetectionMode::Discrete || _isKinematic) {
        // A threshold of 0 turns the sweep off.
        rigid.setCcdMotionThreshold(0);
        rigid.setCcdSweptSphereRadius(0);
    } else {
        // The sweep starts once the body moves further than half its thinnest extent per step,
        // with a sphere that fits inside the body.
        btVector3 min, max;
        // Measured without rotation, so the extents are along the body's own axes and a turned
        // thin box does not look thicker.
        rigid.getCollisionShape()->getAabb(btTransform::getIdentity(), min, max);
        const btVector3 size = max - min;
        // The floor keeps the threshold of a flat shape above 0, which would switch the sweep off.
        const btScalar thinnest = std::max<btScalar>(0.001f, std::min({size.x(), size.y(), size.z()}));
        // For a body 0.2 by 1 by 1, the threshold is 0.1 and the sphere's radius 0.08.
        rigid.setCcdMotionThreshold(thinnest * 0.5f);
        rigid.setCcdSweptSphereRadius(thinnest * 0.4f);
    }
}

void Rigidbody::OnEnable() {
    // An existing entry makes a second call harmless, and an object on its way out gets no new
    // one.
    if (_entry != nullptr || !IsAlive() || IsBeingDestroyed()) return;
    _entry = new PhysicsEntry();
    _entry->object = GetGameObject();
    _entry->body = this;
    // Called for its effect: once it has returned a reference, a world exists for the colliders to
    // join, where LiveWorldImpl() could have given null.
    CurrentPhysicsWorld();
    for (Collider* collider : GetGameObject()->GetComponentsInChildren<Collider>())
        if (collider->Entry() != nullptr && collider->AttachedRigidbody() == this) collider->Reattach();
}

// Runs from OnDisable(), OnDestroy() and the destructor; the null entry makes repeated calls do
// nothing.
void Rigidbody::Leave() {
    if (_entry == nullptr) return;
    PhysicsWorld::Impl* world = LiveWorldImpl();
    // Has to come before the delete, since the world and its marked list hold plain pointers to
    // the entry.
    if (world != nullptr) world->Discard(*_entry);
    // A copy, because the list inside the entry is gone by the time the colliders are reattached.
    std::vector<Collider*> colliders = _entry->colliders;
    for (Collider* collider : colliders) collider->SetEntry(nullptr);
    delete _entry;
    // Cleared before Reattach(), so that no collider can find its way back to the deleted entry
    // through this body.
    _entry = nullptr;
    // During teardown there is no world to rejoin, so the colliders stay without an entry.
    if (world == nullptr) return;
    for (Collider* collider : colliders) collider->Reattach();
}

void Rigidbody::OnDisable() { Leave(); }
void Rigidbody::OnDestroy() { Leave(); }

}  // namespace engine
