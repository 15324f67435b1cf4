#pragma once
// Internal to the physics .cpp files: the Bullet objects behind PhysicsWorld. One entry is one
// Bullet body: a rigid body with the solid colliders of its object and of its body-less child
// objects (one compound child each, scale baked into the child shape), or one collider of its
// own (a static collider, or a trigger, which never pushes anything). A compound child's shape
// carries its Collider as user pointer, so child-level filters (layers, ignored pairs) and
// contact points map back to colliders. Changes to an entry are marked (MarkChanged) and
// applied together before the step, a sync or a query, or for one entry when its body's own
// calls need the Bullet body; until then the Bullet body and its compound are those of the
// last apply, and a compound child index may no longer match `colliders`.
#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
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

// What waits to be applied to an entry (bits of PhysicsEntry::pending).
enum EntryChange : std::uint8_t {
    ShapeChange = 1,  // colliders joined or left, a shape, layer or scale changed: a new compound
    ModeChange = 2,   // kinematic, mass or contact response: the same Bullet body reconfigured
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
    bool inWorld = false;  // exactly while `rigid` exists
    bool dynamic = false;
    std::uint8_t pending = 0;     // EntryChange bits
    bool listed = false;          // in Impl::changed
    std::size_t slot = 0;         // index in Impl::entries while in the world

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

    // Bullet lists the bodies it moves when they are added; a body switched in place between
    // static-flagged (kinematic) and dynamic is listed or unlisted here instead.
    void Relist(btRigidBody& body, bool wasStatic);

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
    std::vector<PhysicsEntry*> entries;  // in the world, each at its slot
    // The entries in the order their poses are written back after a step: ancestors before
    // descendants, since writing a body's transform moves its child objects, and a child body
    // written before its parent would be left displaced (then taken for a moved body and put
    // back there at the next sync, which keeps a nested ragdoll jittering and awake). Rebuilt
    // when an entry joins or leaves the world; a body object reparented while in the world keeps
    // its old place until then.
    std::vector<PhysicsEntry*> writeOrder;
    bool writeOrderStale = true;
    const std::vector<PhysicsEntry*>& WriteOrder();
    std::vector<PhysicsEntry*> changed;  // marked since the last apply
    std::vector<Joint*> joints;
    std::set<ColliderPair> ignored;
    // Sorted; the pairs touching after the last step, and the next step's list being made
    // (both kept, so a steady step allocates nothing).
    std::vector<ColliderPair> touching;
    std::vector<ColliderPair> touchingNow;

    void MarkChanged(PhysicsEntry& entry, EntryChange change);
    // Every marked entry, or one (a no-op when nothing waits for it).
    void ApplyChanges();
    void ApplyChanges(PhysicsEntry& entry);
    // Takes an entry that is about to be deleted out of the world and the marked list.
    void Discard(PhysicsEntry& entry);

    // Makes the entry's compound from its colliders and puts its Bullet body in the world; a
    // body already there keeps its Bullet object, velocities and joints. Without colliders the
    // entry leaves the world.
    void Build(PhysicsEntry& entry);
    // Mass, inertia, flags and activation from the body's settings.
    void Configure(PhysicsEntry& entry);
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
