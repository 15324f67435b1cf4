#pragma once
// Internal to the physics .cpp files: the Bullet objects behind PhysicsWorld. One entry is one
// Bullet body: a rigid body with the solid colliders of its object, or one collider of its
// own (a static collider, or a trigger, which never pushes anything).
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct PhysicsEntry {
    GameObject* object = nullptr;
    Rigidbody* body = nullptr;  // null for a collider of its own
    bool trigger = false;
    std::vector<Collider*> colliders;  // index = compound child index
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::unique_ptr<btCompoundShape> shape;
    std::unique_ptr<btRigidBody> rigid;
    Vector3 lastPosition;
    Quaternion lastRotation;
    Vector3 lastScale{1, 1, 1};
    int lastLayer = -1;
    std::uint64_t lastMatrixVersion = 0;
    bool inWorld = false;
};

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<PhysicsEntry*> entries;

    // Builds (or rebuilds) the entry's Bullet body from its colliders and puts it in the world
    // when it has any; keeps the body's velocities.
    void Rebuild(PhysicsEntry& entry);
    void Remove(PhysicsEntry& entry);
    void SyncIn(PhysicsEntry& entry);
    void SyncOut(PhysicsEntry& entry);
};

// The world of the current runtime if it exists; null while the runtime is torn down.
PhysicsWorld::Impl* LiveWorldImpl();

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

}  // namespace engine
