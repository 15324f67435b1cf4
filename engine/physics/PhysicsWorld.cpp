#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

Vector3 AbsScale(Vector3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

btTransform PoseOf(const Transform& transform) {
    return btTransform(ToBt(transform.GetRotation()), ToBt(transform.GetPosition()));
}

// Bullet's own filter test asks the ray's mask of the body too; a layer mask on a query only
// selects the layers it hits, so only the body's group is tested here.
struct MaskedRayCallback : btCollisionWorld::ClosestRayResultCallback {
    MaskedRayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, bool hitTriggers)
        : ClosestRayResultCallback(from, to), layerMask(mask), triggers(hitTriggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if ((static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & layerMask) == 0) return false;
        if (!triggers) {
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            const auto* entry = static_cast<const PhysicsEntry*>(object->getUserPointer());
            if (entry != nullptr && entry->trigger) return false;
        }
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const btScalar fraction = ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
        childIndex = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_shapePart : 0;
        return fraction;
    }

    std::uint32_t layerMask;
    bool triggers;
    int childIndex = 0;
};

}  // namespace

void PhysicsWorld::Impl::Remove(PhysicsEntry& entry) {
    if (entry.rigid == nullptr) return;
    Vector3 velocity, angular;
    if (entry.body != nullptr) {
        velocity = entry.body->GetVelocity();
        angular = entry.body->GetAngularVelocity();
    }
    if (entry.inWorld) {
        world.removeRigidBody(entry.rigid.get());
        entries.erase(std::remove(entries.begin(), entries.end(), &entry), entries.end());
    }
    entry.inWorld = false;
    entry.rigid.reset();
    entry.shape.reset();
    entry.childShapes.clear();
    if (entry.body != nullptr) {
        entry.body->SetVelocity(velocity);
        entry.body->SetAngularVelocity(angular);
    }
}

void PhysicsWorld::Impl::Rebuild(PhysicsEntry& entry) {
    Remove(entry);
    if (entry.colliders.empty() || entry.object == nullptr) return;
    entry.shape = std::make_unique<btCompoundShape>();
    for (Collider* collider : entry.colliders) {
        entry.childShapes.push_back(collider->MakeShape());
        btTransform local;
        local.setIdentity();
        local.setOrigin(ToBt(collider->ShapeCenter()));
        entry.shape->addChildShape(local, entry.childShapes.back().get());
    }
    Transform& transform = entry.object->GetTransform();
    entry.lastScale = transform.GetLossyScale();
    entry.shape->setLocalScaling(ToBt(AbsScale(entry.lastScale)));

    Rigidbody* body = entry.body;
    const bool dynamic = body != nullptr && !body->IsKinematic() && !entry.trigger;
    const float mass = dynamic ? body->GetMass() : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (dynamic) entry.shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, entry.shape.get(), inertia);
    info.m_startWorldTransform = PoseOf(transform);
    entry.rigid = std::make_unique<btRigidBody>(info);
    entry.rigid->setUserPointer(&entry);
    int flags = entry.rigid->getCollisionFlags();
    if (entry.trigger || (body != nullptr && !body->GetDetectCollisions())) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (body != nullptr && body->IsKinematic()) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        entry.rigid->setActivationState(DISABLE_DEACTIVATION);
    } else if (!dynamic) {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    }
    entry.rigid->setCollisionFlags(flags);
    entry.lastPosition = transform.GetPosition();
    entry.lastRotation = transform.GetRotation();
    entry.lastLayer = entry.object->GetLayer();
    const PhysicsLayers& layers = CurrentPhysicsLayers();
    entry.lastMatrixVersion = layers.Version();
    world.addRigidBody(entry.rigid.get(), static_cast<int>(1u << (entry.lastLayer & 31)),
                       static_cast<int>(layers.CollisionMask(entry.lastLayer)));
    // Read before the entry counts as in the world, so these are the values kept by Remove.
    const Vector3 velocity = body != nullptr ? body->GetVelocity() : Vector3::Zero();
    const Vector3 angular = body != nullptr ? body->GetAngularVelocity() : Vector3::Zero();
    entries.push_back(&entry);
    entry.inWorld = true;
    if (body == nullptr) return;
    body->ApplySettings();
    if (dynamic) {
        body->SetVelocity(velocity);
        body->SetAngularVelocity(angular);
    }
}

void PhysicsWorld::Impl::SyncIn(PhysicsEntry& entry) {
    if (!entry.inWorld) return;
    Transform& transform = entry.object->GetTransform();
    const Vector3 scale = transform.GetLossyScale();
    const PhysicsLayers& layers = CurrentPhysicsLayers();
    if (!(scale == entry.lastScale) || entry.object->GetLayer() != entry.lastLayer ||
        layers.Version() != entry.lastMatrixVersion) {
        Rebuild(entry);
        return;
    }
    const Vector3 position = transform.GetPosition();
    const Quaternion rotation = transform.GetRotation();
    if (position == entry.lastPosition && rotation == entry.lastRotation) return;
    const btTransform pose(ToBt(rotation), ToBt(position));
    entry.rigid->setWorldTransform(pose);
    entry.rigid->setInterpolationWorldTransform(pose);
    entry.rigid->activate(true);
    world.updateSingleAabb(entry.rigid.get());
    entry.lastPosition = position;
    entry.lastRotation = rotation;
}

void PhysicsWorld::Impl::SyncOut(PhysicsEntry& entry) {
    if (!entry.inWorld || entry.body == nullptr || entry.body->IsKinematic() || entry.trigger) return;
    const float maximum = entry.body->GetMaxAngularVelocity();
    const btVector3 angular = entry.rigid->getAngularVelocity();
    if (angular.length() > maximum) entry.rigid->setAngularVelocity(angular * (maximum / angular.length()));
    if (!entry.rigid->isActive()) return;
    const btTransform& pose = entry.rigid->getWorldTransform();
    Transform& transform = entry.object->GetTransform();
    transform.SetPosition(FromBt(pose.getOrigin()));
    transform.SetRotation(FromBt(pose.getRotation()));
    entry.lastPosition = transform.GetPosition();
    entry.lastRotation = transform.GetRotation();
}

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) { _impl->world.setGravity(ToBt(_gravity)); }

PhysicsWorld::~PhysicsWorld() {
    for (PhysicsEntry* entry : _impl->entries) {
        if (entry->inWorld) _impl->world.removeRigidBody(entry->rigid.get());
        entry->inWorld = false;
    }
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    if (!Finite(gravity)) {
        LogError("PhysicsWorld::SetGravity: gravity must be finite");
        return;
    }
    _gravity = gravity;
    _impl->world.setGravity(ToBt(gravity));
    for (PhysicsEntry* entry : _impl->entries)
        if (entry->body != nullptr) entry->body->ApplySettings();
}

void PhysicsWorld::SyncTransforms() {
    const std::vector<PhysicsEntry*> entries = _impl->entries;
    for (PhysicsEntry* entry : entries) _impl->SyncIn(*entry);
}

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    SyncTransforms();
    _impl->world.stepSimulation(dt, 0, dt);
    for (PhysicsEntry* entry : _impl->entries) _impl->SyncOut(*entry);
}

void PhysicsWorld::StepFrom(const void* body) {
    if (_stepper == nullptr) _stepper = body;
    if (_stepper == body) Step(Runtime::Current().GetTime().GetFixedDeltaTime());
}

void PhysicsWorld::ForgetStepper(const void* body) {
    if (_stepper == body) _stepper = nullptr;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    hit = RaycastHit{};
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
        LogError("Raycast: origin, direction and distance must be finite numbers");
        return false;
    }
    const float length = direction.Magnitude();
    if (length < 1e-5f || maxDistance <= 0) return false;
    const float distance = std::min(maxDistance, MaxRayDistance);
    const Vector3 unit = direction * (1.0f / length);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + unit * distance);
    const bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                             (triggers == QueryTriggerInteraction::UseGlobal && _queriesHitTriggers);
    MaskedRayCallback callback(from, to, layerMask, hitTriggers);
    _impl->world.rayTest(from, to, callback);
    if (!callback.hasHit() || callback.m_collisionObject == nullptr) return false;
    const auto* entry = static_cast<const PhysicsEntry*>(callback.m_collisionObject->getUserPointer());
    if (entry == nullptr || entry->colliders.empty()) return false;
    const int index = std::clamp(callback.childIndex, 0, static_cast<int>(entry->colliders.size()) - 1);
    hit.point = FromBt(callback.m_hitPointWorld);
    hit.normal = FromBt(callback.m_hitNormalWorld.normalized());
    hit.distance = callback.m_closestHitFraction * distance;
    hit.collider = entry->colliders[index];
    hit.transform = &hit.collider->GetTransform();
    hit.rigidbody = hit.collider->AttachedRigidbody();
    return true;
}

PhysicsWorld::Impl* LiveWorldImpl() {
    Runtime* runtime = Runtime::TryCurrent();
    if (runtime == nullptr) return nullptr;
    PhysicsWorld* world = runtime->FindService<PhysicsWorld>();
    return world != nullptr ? &world->Internal() : nullptr;
}

PhysicsWorld& CurrentPhysicsWorld() { return Runtime::Current().Service<PhysicsWorld>(); }

}  // namespace engine
