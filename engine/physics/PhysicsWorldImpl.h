#pragma once
// Internal to the physics .cpp files: the Bullet objects behind PhysicsWorld. One entry is one
// Bullet body: a rigid body with the solid colliders of its object and of its body-less child
// objects (one compound child each, scale baked into the child shape), or one collider of its
// own (a static collider, or a trigger, which never pushes anything). A compound child's shape
// carries its Collider as user pointer, so child-level filters (layers, ignored pairs) and
// contact points map back to colliders.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Collider;
class GameObject;
class Joint;
class Rigidbody;

struct ChildPlacement {
    Vector3 position;  // of the collider's object, in the entry object's frame
    Quaternion rotation;
    Vector3 scale{1, 1, 1};  // the collider object's lossy scale, made positive
};

struct PhysicsEntry {
    GameObject* object = nullptr;
    Rigidbody* body = nullptr;  // null for a collider of its own
    Rigidbody* attached = nullptr;  // the body, or the body above a collider of its own
    bool trigger = false;
    std::vector<Collider*> colliders;  // index = compound child index
    std::vector<ChildPlacement> placements;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::unique_ptr<btCompoundShape> shape;
    std::unique_ptr<btRigidBody> rigid;
    Vector3 lastPosition;
    Quaternion lastRotation;
    std::uint32_t lastGroup = 0;
    std::uint64_t lastMatrixVersion = 0;
    btVector3 prePosition;  // before the current step, for continuous detection
    Vector3 preVelocity;    // before the current step, for contact notifications
    Vector3 preAngular;
    bool inWorld = false;
    bool dynamic = false;

    Collider* ColliderAt(int index) const;
};

using ColliderPair = std::pair<ObjectId, ObjectId>;  // ordered: first < second
ColliderPair MakePair(const Collider& a, const Collider& b);

class PhysicsDispatcher : public btCollisionDispatcher {
public:
    PhysicsDispatcher(btCollisionConfiguration* configuration, PhysicsWorld::Impl& owner)
        : btCollisionDispatcher(configuration), _owner(owner) {}
    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;
    bool needsResponse(const btCollisionObject* body0, const btCollisionObject* body1) override;

private:
    PhysicsWorld::Impl& _owner;
};

// Caps the push out of overlaps per body (maximum depenetration velocity) through the contact
// points' own error reduction, set just before the solver runs.
class PhysicsDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    PhysicsDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                         btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {}

protected:
    void solveConstraints(btContactSolverInfo& solverInfo) override;
};

struct PhysicsWorld::Impl {
    Impl();

    btDefaultCollisionConfiguration configuration;
    PhysicsDispatcher dispatcher{&configuration, *this};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PhysicsDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PhysicsLayers& layers;  // the runtime's, looked up once: filters ask it per pair
    std::vector<PhysicsEntry*> entries;
    std::vector<Joint*> joints;
    std::set<ColliderPair> ignored;
    std::set<ColliderPair> touching;

    // Builds (or rebuilds) the entry's Bullet body from its colliders and puts it in the world
    // when it has any; keeps the body's velocities and reconnects the joints on it.
    void Rebuild(PhysicsEntry& entry);
    void Remove(PhysicsEntry& entry);
    void SyncIn(PhysicsEntry& entry);
    void SyncOut(PhysicsEntry& entry);
    // Drops every cached contact of the entry, so filters that changed apply from the next step.
    void ForgetContacts(PhysicsEntry& entry);

    // Layers and ignored pairs of two colliders.
    bool ChildrenMayCollide(const Collider& a, const Collider& b) const;
    bool EntriesMayCollide(const PhysicsEntry& a, const PhysicsEntry& b) const;
    static float MaxDepenetration(const btCollisionObject* object);

    void PrepareStep(float dt);
    // Bullet sweeps only plain convex bodies, and ours are compounds: a body in a continuous
    // mode that moved further than its threshold is swept here and put back where it first met
    // something, so the next step's contacts stop it.
    void ClampFastBodies();
    void FinishStep();
    void DeliverContacts();
};

// The world of the current runtime if it exists; null while the runtime is torn down.
PhysicsWorld::Impl* LiveWorldImpl();
inline const PhysicsEntry* EntryOf(const btCollisionObject* object) {
    return object != nullptr ? static_cast<const PhysicsEntry*>(object->getUserPointer()) : nullptr;
}

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

}  // namespace engine
