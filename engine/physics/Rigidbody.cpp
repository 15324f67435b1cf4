#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

ENGINE_REGISTER(Rigidbody);

namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool CheckVector(Vector3 v, const char* what) {
    if (Finite(v)) return true;
    LogError(std::string("Rigidbody::") + what + ": the value must be finite");
    return false;
}

bool Simulated(const PhysicsEntry* entry) { return entry != nullptr && entry->inWorld; }

}  // namespace

void Rigidbody::DeclareFields(FieldList<Rigidbody>& fields) {
    fields.Add("isKinematic", &Rigidbody::_isKinematic);
    fields.Add("useGravity", &Rigidbody::_useGravity);
    fields.Add("mass", &Rigidbody::_mass);
    fields.Add("drag", &Rigidbody::_drag);
    fields.Add("detectCollisions", &Rigidbody::_detectCollisions);
}

Rigidbody::~Rigidbody() { Leave(); }

void Rigidbody::Rebuild() {
    if (_entry == nullptr) return;
    if (PhysicsWorld::Impl* world = LiveWorldImpl()) world->Rebuild(*_entry);
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
    if (_isKinematic == isKinematic) return;
    _isKinematic = isKinematic;
    Rebuild();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    ApplySettings();
}

void Rigidbody::SetMass(float mass) {
    if (!std::isfinite(mass) || mass <= 0) {
        LogError("Rigidbody::SetMass: the mass must be finite and above 0");
        return;
    }
    _mass = mass;
    Rebuild();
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
    Rebuild();
}

Vector3 Rigidbody::GetVelocity() const {
    return Simulated(_entry) ? FromBt(_entry->rigid->getLinearVelocity()) : _velocity;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    if (!CheckVector(velocity, "SetVelocity")) return;
    _velocity = velocity;
    if (!Simulated(_entry)) return;
    _entry->rigid->setLinearVelocity(ToBt(velocity));
    _entry->rigid->activate(true);
}

Vector3 Rigidbody::GetAngularVelocity() const {
    return Simulated(_entry) ? FromBt(_entry->rigid->getAngularVelocity()) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
    if (!CheckVector(velocity, "SetAngularVelocity")) return;
    const float length = velocity.Magnitude();
    if (length > _maxAngularVelocity) velocity = velocity * (_maxAngularVelocity / length);
    _angularVelocity = velocity;
    if (!Simulated(_entry)) return;
    _entry->rigid->setAngularVelocity(ToBt(velocity));
    _entry->rigid->activate(true);
}

void Rigidbody::SetMaxAngularVelocity(float maximum) {
    if (!std::isfinite(maximum) || maximum < 0) {
        LogError("Rigidbody::SetMaxAngularVelocity: the maximum must be finite and not negative");
        return;
    }
    _maxAngularVelocity = maximum;
    SetAngularVelocity(GetAngularVelocity());
}

Vector3 Rigidbody::GetPosition() const {
    return Simulated(_entry) ? FromBt(_entry->rigid->getWorldTransform().getOrigin()) : GetTransform().GetPosition();
}

void Rigidbody::SetPosition(Vector3 position) {
    if (!CheckVector(position, "SetPosition")) return;
    GetTransform().SetPosition(position);
    if (Simulated(_entry))
        if (PhysicsWorld::Impl* world = LiveWorldImpl()) world->SyncIn(*_entry);
}

Quaternion Rigidbody::GetRotation() const {
    return Simulated(_entry) ? FromBt(_entry->rigid->getWorldTransform().getRotation()) : GetTransform().GetRotation();
}

void Rigidbody::SetRotation(Quaternion rotation) {
    if (!std::isfinite(rotation.x) || !std::isfinite(rotation.y) || !std::isfinite(rotation.z) ||
        !std::isfinite(rotation.w)) {
        LogError("Rigidbody::SetRotation: the value must be finite");
        return;
    }
    GetTransform().SetRotation(rotation);
    if (Simulated(_entry))
        if (PhysicsWorld::Impl* world = LiveWorldImpl()) world->SyncIn(*_entry);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!CheckVector(force, "AddForce")) return;
    if (_isKinematic) return;
    if (!Simulated(_entry)) {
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
        case ForceMode::VelocityChange: rigid.applyCentralImpulse(ToBt(force * _mass)); break;
    }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!CheckVector(torque, "AddTorque")) return;
    if (_isKinematic || !Simulated(_entry)) return;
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
    if (!Simulated(_entry)) return;
    btRigidBody& rigid = *_entry->rigid;
    if (_useGravity && !_isKinematic) {
        rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(ToBt(CurrentPhysicsWorld().GetGravity()));
    } else {
        rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(btVector3(0, 0, 0));
    }
    rigid.setDamping(_drag, 0.05f);
}

void Rigidbody::OnEnable() {
    if (_entry != nullptr || !IsAlive() || IsBeingDestroyed()) return;
    _entry = new PhysicsEntry();
    _entry->object = GetGameObject();
    _entry->body = this;
    CurrentPhysicsWorld();
    for (Collider* collider : GetGameObject()->GetComponents<Collider>())
        if (collider->Entry() != nullptr) collider->Reattach();
}

void Rigidbody::Leave() {
    if (_entry == nullptr) return;
    PhysicsWorld::Impl* world = LiveWorldImpl();
    if (Runtime* runtime = Runtime::TryCurrent())
        if (PhysicsWorld* physics = runtime->FindService<PhysicsWorld>()) physics->ForgetStepper(this);
    if (world != nullptr) world->Remove(*_entry);
    std::vector<Collider*> colliders = _entry->colliders;
    for (Collider* collider : colliders) collider->SetEntry(nullptr);
    delete _entry;
    _entry = nullptr;
    if (world == nullptr) return;
    for (Collider* collider : colliders) collider->Reattach();
}

void Rigidbody::OnDisable() { Leave(); }
void Rigidbody::OnDestroy() { Leave(); }

void Rigidbody::FixedUpdate() {
    if (PhysicsWorld* world = Runtime::Current().FindService<PhysicsWorld>()) world->StepFrom(this);
}

}  // namespace engine
