/*
 * Drives a Bullet dynamics world from the engine's transforms, colliders and bodies, and answers
 * ray, sweep and overlap queries against it. Changes to an entry are gathered as marks and applied
 * together before a step or a query. A step runs in a fixed order: transforms in, pre-step
 * velocities noted, one Bullet step, fast bodies pulled back to what they hit, poses out, then
 * joint-break and enter handlers. Handlers come last and work through Refs, because they may
 * destroy anything that is still to be told. Which pairs have already begun is kept from step to
 * step in a sorted list.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Contacts closer than this count as touching; a touching pair keeps touching while Bullet
// keeps any point for it, so resting contacts do not begin again and again.
constexpr btScalar TouchDistance = 0.005f;

// The world inside stepSimulation, for Bullet's global child-pair filters.
PhysicsWorld::Impl* gStepping = nullptr;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Shapes are built from the absolute scale, while the signed scale still places their centre: a
// scale of -2 on a centre at x = 1 gives a size factor of 2 and an offset of -2.
Vector3 Abs(Vector3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }
Vector3 Scaled(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// The `& 31` keeps the shift inside the 32-bit mask, since shifting by 32 or more is undefined.
bool LayerIn(std::uint32_t mask, int layer) { return (mask & (1u << (layer & 31))) != 0; }

// Gives the collider's pose in the owner's frame, undoing the owner's position and rotation but
// not its scale. With the owner at x = 5 and unrotated, a child at x = 7 gets the offset 2 even if
// the owner is scaled by 2, because Bullet bodies carry no scale of their own.
ChildPlacement PlacementOf(const Collider& collider, const GameObject& owner) {
    const Transform& at = collider.GetTransform();
    ChildPlacement placement;
    placement.scale = at.GetLossyScale();
    // A collider on the owner itself skips the inverse arithmetic, so rounding cannot make it look
    // moved to SyncIn when the body turns.
    if (collider.GetGameObject() == &owner) return placement;
    const Transform& base = owner.GetTransform();
    const Quaternion inverse = base.GetRotation().Conjugate();
    placement.position = inverse * (at.GetPosition() - base.GetPosition());
    placement.rotation = inverse * at.GetRotation();
    return placement;
}

// The centre is scaled in the collider's own axes first, then rotated, then offset. A centre of
// (1, 0, 0) with scale 2, a quarter turn about z and a placement of (0, 3, 0) goes to (2, 0, 0),
// then (0, 2, 0), then (0, 5, 0).
btTransform ChildTransform(const Collider& collider, const ChildPlacement& placement) {
    const Vector3 center = placement.position + placement.rotation * Scaled(collider.ShapeCenter(), placement.scale);
    return btTransform(ToBt(placement.rotation), ToBt(center));
}

// Bullet calls this through a plain function pointer with nothing but the two shapes, so the world
// comes from gStepping and the colliders from the user pointers set in Build. Outside a step the
// answer is yes, which leaves queries to their own QueryFilter.
bool ChildShapesMayCollide(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* first = static_cast<const Collider*>(a->getUserPointer());
    const auto* second = static_cast<const Collider*>(b->getUserPointer());
    if (gStepping == nullptr || first == nullptr || second == nullptr) return true;
    return gStepping->ChildrenMayCollide(*first, *second);
}

// Bullet reports the compound child as the triangle index when the part is unknown.
int ChildIndexOf(const btCollisionWorld::LocalShapeInfo* info) {
    if (info == nullptr) return 0;
    return info->m_shapePart >= 0 ? info->m_shapePart : info->m_triangleIndex;
}

// The layers and triggers a query takes. Bullet's own filter test asks the query's group of
// the body too; a layer mask on a query only selects the layers it hits, so only the body's
// group is tested (a compound's group holds every child's layer; the child is checked on hit).
struct QueryFilter {
    std::uint32_t mask;
    bool triggers;

    // The coarse test, made once per body: one layer in common with the mask is enough. Bodies
    // without an entry are never taken, and the trigger choice can be settled here because it
    // belongs to the whole entry.
    bool Takes(const btBroadphaseProxy* proxy) const {
        if ((static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask) == 0) return false;
        const PhysicsEntry* entry = EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return entry != nullptr && (triggers || !entry->trigger);
    }
    // The exact test for the child that was hit. A compound with children on layers 0 and 2 has
    // group 5 and passes Takes for mask 4, yet a hit on its layer 0 child gives null here.
    Collider* Child(const btCollisionObject* object, int index) const {
        const PhysicsEntry* entry = EntryOf(object);
        Collider* collider = entry != nullptr ? entry->ColliderAt(index) : nullptr;
        if (collider == nullptr || !LayerIn(mask, collider->GetGameObject()->GetLayer())) return nullptr;
        return collider;
    }
};

// Keeps the nearest hit together with the collider that made it, which Bullet's own result does
// not name for a compound.
struct MaskedRayCallback : btCollisionWorld::ClosestRayResultCallback {
    MaskedRayCallback(const btVector3& from, const btVector3& to, QueryFilter queryFilter)
        : ClosestRayResultCallback(from, to), filter(queryFilter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Takes(proxy); }

    // Returning the unchanged fraction for a refused child leaves the ray at its full remaining
    // length, so something behind that child can still be hit. Bullet reports only hits nearer
    // than the current one, so the last collider stored is the nearest.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        Collider* child = filter.Child(result.m_collisionObject, ChildIndexOf(result.m_localShapeInfo));
        if (child == nullptr) return m_closestHitFraction;
        collider = child;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    QueryFilter filter;
    Collider* collider = nullptr;
};

// The same filter and bookkeeping as for rays, for a swept shape.
struct MaskedSweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    MaskedSweepCallback(const btVector3& from, const btVector3& to, QueryFilter queryFilter)
        : ClosestConvexResultCallback(from, to), filter(queryFilter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Takes(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // Passing over it without shortening the sweep lets colliders further along still be
        // found.
        if (result.m_hitFraction <= 0) return m_closestHitFraction;  // overlapping at the start
        Collider* child = filter.Child(result.m_hitCollisionObject, ChildIndexOf(result.m_localShapeInfo));
        if (child == nullptr) return m_closestHitFraction;
        collider = child;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    QueryFilter filter;
    Collider* collider = nullptr;
};

// Gathers one collider per reported contact point, so the same collider can appear several times;
// OverlapSphere removes the repeats.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject& queryObject, QueryFilter queryFilter) : query(queryObject), filter(queryFilter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Takes(proxy); }

    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* first, int, int firstIndex,
                             const btCollisionObjectWrapper* second, int, int secondIndex) override {
        // Bullet may hand over the query object on either side, and the child index has to come
        // from the other one.
        const bool firstIsQuery = first->getCollisionObject() == &query;
        const btCollisionObjectWrapper* other = firstIsQuery ? second : first;
        if (Collider* child = filter.Child(other->getCollisionObject(), firstIsQuery ? secondIndex : firstIndex))
            found.push_back(child);
        return 0;
    }

    const btCollisionObject& query;
    QueryFilter filter;
    std::vector<Collider*> found;
};

// Finds where a fast body would first have been stopped on its way through one step. It uses the
// rules of the simulation rather than those of a query, so the body is held only by what it could
// really collide with.
struct FastBodySweep : btCollisionWorld::ClosestConvexResultCallback {
    FastBodySweep(const btVector3& from, const btVector3& to, const PhysicsEntry& moving, PhysicsWorld::Impl& owner)
        : ClosestConvexResultCallback(from, to), self(moving), world(owner), motion(to - from) {
        // With the body's own group and mask, the base class makes the same two-way filter test
        // that Bullet makes between simulated bodies.
        m_collisionFilterGroup = static_cast<int>(moving.lastGroup);
        m_collisionFilterMask = moving.rigid->getBroadphaseHandle()->m_collisionFilterMask;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const PhysicsEntry* other = EntryOf(object);
        // The body must not hit itself, and triggers are left out because Configure takes away
        // their contact response.
        return other != nullptr && other != &self && object->hasContactResponse() && world.EntriesMayCollide(self, *other);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // Bullet gives the normal either in world space or in the hit object's frame; the
        // comparison with the motion needs world space.
        const btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                                    : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                          result.m_hitNormalLocal;
        // Only surfaces that face the motion count. A body sliding along a floor has normal (0, 1,
        // 0) and motion (3, 0, 0), whose dot product is 0, so the floor does not hold it in place.
        if (normal.dot(motion) >= 0) return m_closestHitFraction;  // moving away
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    const PhysicsEntry& self;
    PhysicsWorld::Impl& world;
    btVector3 motion;
};

// Adds the velocity from turning to that of the body: turning at (0, 0, 2), a point 1 along x
// gains (0, 2, 0). The velocities are those noted before the step, since the solver has already
// changed the live ones by the time contacts are delivered. Anything not dynamic counts as
// standing still.
Vector3 PointVelocity(const PhysicsEntry& entry, Vector3 point) {
    if (!entry.dynamic) return Vector3::Zero();
    return entry.preVelocity + Vector3::Cross(entry.preAngular, point - entry.lastPosition);
}

// One began contact, seen from `a`.
struct Began {
    // Ordered by id, not by which collider is `a`, so it stays valid when the two sides are
    // swapped. Injected events leave it unset, as they never enter the touching list.
    ColliderPair key;
    bool trigger = false;
    // Refs rather than pointers, because a handler told about one side may destroy either collider
    // before the other side is told.
    Ref<Collider> a;
    Ref<Collider> b;
    std::vector<ContactPoint> contacts;  // thisCollider = a
    Vector3 relativeVelocity;            // b's minus a's
};

// Takes a snapshot of the handlers before any of them is called, so a handler that adds or removes
// components does not disturb the loop that calls them.
std::vector<Ref<Component>> HandlersOn(GameObject* object, bool trigger) {
    std::vector<Ref<Component>> handlers;
    if (object == nullptr) return handlers;
    for (Component* component : object->Components()) {
        const bool handles = trigger ? dynamic_cast<ITriggerEnterHandler*>(component) != nullptr
                                     : dynamic_cast<ICollisionEnterHandler*>(component) != nullptr;
        if (handles && component->IsAlive()) handlers.emplace_back(component);
    }
    return handlers;
}

// The objects told about one side: the collider's own, then its body's when that is another.
std::vector<Ref<GameObject>> TargetsOf(Collider& collider) {
    std::vector<Ref<GameObject>> targets{Ref<GameObject>(collider.GetGameObject())};
    if (Rigidbody* body = collider.AttachedRigidbody(); body != nullptr && body->GetGameObject() != collider.GetGameObject())
        targets.emplace_back(body->GetGameObject());
    return targets;
}

// Tells one side about the other. The target objects are fixed at the start, but each one's
// handlers are gathered only at its turn, so a component that a collider's handler adds to the
// body's object is still told.
void DeliverSide(const Ref<Collider>& self, const Ref<Collider>& other, bool trigger,
                 const std::vector<ContactPoint>& contacts, Vector3 relativeVelocity) {
    if (!self || !other) return;
    for (const Ref<GameObject>& target : TargetsOf(*self)) {
        for (const Ref<Component>& handler : HandlersOn(target.Get(), trigger)) {
            // Earlier handlers may have destroyed or deactivated anything.
            if (!handler || !target || !target->ActiveInHierarchy() || !self || !other) continue;
            if (trigger) {
                dynamic_cast<ITriggerEnterHandler*>(handler.Get())->OnTriggerEnter(*other);
                continue;
            }
            // Filled afresh for each handler, because an earlier one may have changed which body
            // the other collider belongs to.
            Collision collision;
            collision.collider = other.Get();
            collision.rigidbody = other->AttachedRigidbody();
            // The body's object stands for the whole compound; the collider's own object is used
            // only when there is no body.
            collision.gameObject = collision.rigidbody != nullptr ? collision.rigidbody->GetGameObject() : other->GetGameObject();
            collision.transform = &collision.gameObject->GetTransform();
            collision.relativeVelocity = relativeVelocity;
            collision.contacts = contacts;
            dynamic_cast<ICollisionEnterHandler*>(handler.Get())->OnCollisionEnter(collision);
        }
    }
}

// Tells `a` first, then `b` with everything mirrored: if `a` sees a relative velocity of (0, -3,
// 0), `b` sees (0, 3, 0), with the normals turned and the two colliders of each contact exchanged.
void Deliver(const Began& began) {
    DeliverSide(began.a, began.b, began.trigger, began.contacts, began.relativeVelocity);
    // The first side's handlers may have destroyed either collider, and then the second side hears
    // nothing.
    if (!began.a || !began.b) return;
    std::vector<ContactPoint> mirrored = began.contacts;
    for (ContactPoint& contact : mirrored) {
        contact.normal = contact.normal * -1.0f;
        std::swap(contact.thisCollider, contact.otherCollider);
    }
    DeliverSide(began.b, began.a, began.trigger, mirrored, began.relativeVelocity * -1.0f);
}

}  // namespace

// Build adds the compound's children in the order of `colliders`, so Bullet's child index is also
// the index here. An index out of range, such as Bullet's -1 for an unknown child, gives null.
Collider* PhysicsEntry::ColliderAt(int index) const {
    return index >= 0 && index < static_cast<int>(colliders.size()) ? colliders[index] : nullptr;
}

// Puts the smaller id first, so that both orders of the same two colliders make one key: ids 7 and
// 3 give {3, 7} either way.
ColliderPair MakePair(const Collider& a, const Collider& b) {
    const ObjectId first = a.GetInstanceId();
    const ObjectId second = b.GetInstanceId();
    return first < second ? ColliderPair{first, second} : ColliderPair{second, first};
}

// Stops a pair before Bullet makes contacts for it. The answer is for whole bodies, so one pair of
// colliders that may meet lets both compounds through; ChildShapesMayCollide then sorts out the
// children.
bool PhysicsDispatcher::needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) {
    if (!btCollisionDispatcher::needsCollision(body0, body1)) return false;
    const PhysicsEntry* first = EntryOf(body0);
    const PhysicsEntry* second = EntryOf(body1);
    if (first == nullptr || second == nullptr) return true;
    return _owner.EntriesMayCollide(*first, *second);
}

// The same rule at the point where Bullet gathers contacts for the solver, so contacts cached
// under an earlier rule do not push.
bool PhysicsDispatcher::needsResponse(const btCollisionObject* body0, const btCollisionObject* body1) {
    if (!btCollisionDispatcher::needsResponse(body0, body1)) return false;
    const PhysicsEntry* first = EntryOf(body0);
    const PhysicsEntry* second = EntryOf(body1);
    if (first == nullptr || second == nullptr) return true;
    return _owner.EntriesMayCollide(*first, *second);
}

// Limits how fast overlapping bodies are pushed apart. It runs here because the step's contacts
// exist by now and the solver has not read them yet. With depth 0.1, dt 0.02 and an erp of 0.2 the
// push would be 0.2 × 0.1 / 0.02 = 1; a cap of 0.5 lowers the erp to 0.5 × 0.02 / 0.1 = 0.1, which
// gives 0.5.
void PhysicsDynamicsWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    btDispatcher* dispatcher = getDispatcher();
    const btScalar dt = solverInfo.m_timeStep;
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        // The stricter of the two bodies decides. One that is not dynamic answers infinity and so
        // leaves the choice to the other.
        const btScalar cap = std::min(PhysicsWorld::Impl::MaxDepenetration(manifold->getBody0()),
                                      PhysicsWorld::Impl::MaxDepenetration(manifold->getBody1()));
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            btManifoldPoint& point = manifold->getContactPoint(p);
            // Contact points live on from step to step, so a limit set earlier has to be cleared
            // before deciding again.
            point.m_contactPointFlags &= ~BT_CONTACT_FLAG_HAS_CONTACT_ERP;
            const btScalar depth = -point.getDistance();
            if (!std::isfinite(cap) || depth <= 0) continue;
            // The solver pushes out at erp × depth / dt; keep that at or below the cap.
            const bool deep = solverInfo.m_splitImpulse && point.getDistance() <= solverInfo.m_splitImpulsePenetrationThreshold;
            // Bullet uses a different factor for points deeper than the split impulse threshold,
            // and the cap must be compared with the one that would really apply. Overlaps are
            // negative distances, hence the `<=` above.
            const btScalar usual = deep ? solverInfo.m_erp2 : solverInfo.m_erp;
            const btScalar capped = cap * dt / depth;
            // The cap may only soften the push; where the usual factor is already gentler it is
            // left alone.
            if (capped >= usual) continue;
            point.m_contactERP = capped;
            point.m_contactPointFlags |= BT_CONTACT_FLAG_HAS_CONTACT_ERP;
        }
    }
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);
}

// Both callbacks are globals in Bullet and shared by every world in the process, which is why the
// function finds its world through gStepping instead of being bound to this one.
PhysicsWorld::Impl::Impl() : layers(CurrentPhysicsLayers()) {
    gCompoundChildShapePairCallback = &ChildShapesMayCollide;
    gCompoundCompoundChildShapePairCallback = &ChildShapesMayCollide;
}

// Infinity means no limit, so it drops out of the minimum taken in solveConstraints.
float PhysicsWorld::Impl::MaxDepenetration(const btCollisionObject* object) {
    const PhysicsEntry* entry = EntryOf(object);
    if (entry == nullptr || !entry->dynamic || entry->body == nullptr) return std::numeric_limits<float>::infinity();
    return entry->body->GetMaxDepenetrationVelocity();
}

// Reads the layer matrix from `a`'s side only, which relies on the matrix being symmetric. The
// test for an empty set spares building a key for each child pair when nothing is ignored.
bool PhysicsWorld::Impl::ChildrenMayCollide(const Collider& a, const Collider& b) const {
    if (!LayerIn(layers.CollisionMask(a.GetGameObject()->GetLayer()), b.GetGameObject()->GetLayer())) return false;
    return ignored.empty() || ignored.count(MakePair(a, b)) == 0;
}

bool PhysicsWorld::Impl::EntriesMayCollide(const PhysicsEntry& a, const PhysicsEntry& b) const {
    if (&a == &b) return false;
    // A trigger riding on a body never meets that body's own colliders.
    if (a.attached != nullptr && a.attached == b.attached) return false;
    // A body that has collision detection turned off meets nothing, whatever its layers say.
    if ((a.body != nullptr && !a.body->GetDetectCollisions()) || (b.body != nullptr && !b.body->GetDetectCollisions()))
        return false;
    // The first pair that may meet settles it. Two entries meet nothing only when every
    // combination of their colliders is ruled out.
    for (const Collider* first : a.colliders)
        for (const Collider* second : b.colliders)
            if (ChildrenMayCollide(*first, *second)) return true;
    return false;
}

// Bullet sorts bodies into its non-static list once, when they are added. A body whose mode
// changes while it stays in the world must be moved by hand, or a newly dynamic one would get no
// gravity and no motion.
void PhysicsDynamicsWorld::Relist(btRigidBody& body, bool wasStatic) {
    if (wasStatic == body.isStaticObject()) return;
    if (body.isStaticObject()) m_nonStaticRigidBodies.remove(&body);
    else m_nonStaticRigidBodies.push_back(&body);
}

// Marks add up in `pending`, while `listed` keeps the entry in the queue only once however many
// changes it collects.
void PhysicsWorld::Impl::MarkChanged(PhysicsEntry& entry, EntryChange change) {
    entry.pending |= change;
    if (entry.listed) return;
    entry.listed = true;
    changed.push_back(&entry);
}

void PhysicsWorld::Impl::ApplyChanges() {
    // Applying one entry never deletes another; it may mark more, which join the loop.
    for (std::size_t i = 0; i < changed.size(); ++i) {
        // The reference is to the entry and not to its place in the vector, so it stays valid when
        // a new mark makes `changed` grow. Clearing `listed` first allows this same entry to be
        // queued again.
        PhysicsEntry& entry = *changed[i];
        entry.listed = false;
        ApplyChanges(entry);
    }
    changed.clear();
}

// Brings one entry up to date. A shape change covers a mode change as well, since Build calls
// Configure itself.
void PhysicsWorld::Impl::ApplyChanges(PhysicsEntry& entry) {
    const std::uint8_t change = entry.pending;
    // Cleared before the work starts, so a mark made during it is kept for the next turn.
    entry.pending = 0;
    if ((change & ShapeChange) != 0) {
        Build(entry);
    } else if ((change & ModeChange) != 0 && entry.inWorld) {
        // Both answers have to be taken before Configure rewrites the flags they come from.
        const bool wasStatic = entry.rigid->isStaticObject();
        const bool hadResponse = entry.rigid->hasContactResponse();
        Configure(entry);
        world.Relist(*entry.rigid, wasStatic);
        // Contacts made while the body had the other kind of response must not carry over.
        if (hadResponse != entry.rigid->hasContactResponse()) ForgetContacts(entry);
        if (entry.body != nullptr) entry.body->ApplySettings();
    }
}

// Takes the entry out of the queue and out of the world, so that no pointer to it is left in
// either list when its owner lets it go.
void PhysicsWorld::Impl::Discard(PhysicsEntry& entry) {
    entry.pending = 0;
    if (entry.listed) {
        changed.erase(std::find(changed.begin(), changed.end(), &entry));
        entry.listed = false;
    }
    Remove(entry);
}

// Takes the body out of Bullet and frees its shapes. The entry itself stays and can be built
// again; without a Bullet body there is nothing to do.
void PhysicsWorld::Impl::Remove(PhysicsEntry& entry) {
    if (entry.rigid == nullptr) return;
    // Joints go first, because their Bullet constraints refer to the body that is about to be
    // destroyed.
    for (std::size_t i = 0; i < joints.size(); ++i)
        if (joints[i]->Holds(*entry.rigid)) joints[i]->Disconnect();
    // Read while the Bullet body still exists and handed back at the end, once the entry is out of
    // the world, so that a later Build can start from the same velocities.
    Vector3 velocity, angular;
    if (entry.body != nullptr) {
        velocity = entry.body->GetVelocity();
        angular = entry.body->GetAngularVelocity();
    }
    world.removeRigidBody(entry.rigid.get());
    // Fills the gap with the last entry instead of shifting the rest: removing A from A, B, C
    // leaves C, B, with C now in slot 0. The order changes, so WriteOrder has to be worked out
    // again.
    entries[entry.slot] = entries.back();
    entries[entry.slot]->slot = entry.slot;
    entries.pop_back();
    writeOrderStale = true;
    entry.inWorld = false;
    entry.dynamic = false;
    // The body points at the compound and the compound at its children, so they are released from
    // the outside in.
    entry.rigid.reset();
    entry.shape.reset();
    entry.childShapes.clear();
    entry.placements.clear();
    if (entry.body != nullptr) {
        entry.body->SetVelocity(velocity);
        entry.body->SetAngularVelocity(angular);
    }
}

// Makes one compound from all the entry's colliders and puts it into the world, either as a new
// Bullet body or in place of the old shape. With no colliders left it becomes a removal.
void PhysicsWorld::Impl::Build(PhysicsEntry& entry) {
    if (entry.colliders.empty() || entry.object == nullptr) return Remove(entry);
    const int count = static_cast<int>(entry.colliders.size());
    auto shape = std::make_unique<btCompoundShape>(true, count);
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    childShapes.reserve(entry.colliders.size());
    entry.placements.clear();
    entry.placements.reserve(entry.colliders.size());
    std::uint32_t group = 0;
    std::uint32_t mask = 0;
    for (Collider* collider : entry.colliders) {
        const ChildPlacement placement = PlacementOf(*collider, *entry.object);
        childShapes.push_back(collider->MakeScaledShape(Abs(placement.scale)));
        // This is how ChildShapesMayCollide gets from a Bullet shape back to its collider.
        childShapes.back()->setUserPointer(collider);
        shape->addChildShape(ChildTransform(*collider, placement), childShapes.back().get());
        entry.placements.push_back(placement);
        const int layer = collider->GetGameObject()->GetLayer();
        // The compound carries every child's layer, and below every layer that some child may
        // meet: children on layers 0 and 3 give group 1 + 8 = 9. This is deliberately wide, and
        // the single children are checked later.
        group |= 1u << (layer & 31);
        mask |= layers.CollisionMask(layer);
    }
    const bool fresh = entry.rigid == nullptr;
    if (fresh) {
        // Made without mass at first; Configure sets the real mass and flags before the body is
        // added.
        entry.rigid = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, shape.get()));
        entry.rigid->setUserPointer(&entry);
    } else {
        // Out of the world while the shape changes: that drops the pairs and contact caches
        // made for the old compound. Joints hold the same Bullet body throughout.
        world.removeRigidBody(entry.rigid.get());
        entry.rigid->setCollisionShape(shape.get());
    }
    // The body already points at the new compound, so the old one can be destroyed here, and the
    // old children only after the compound that referred to them.
    entry.shape = std::move(shape);
    entry.childShapes = std::move(childShapes);
    Transform& transform = entry.object->GetTransform();
    const btTransform pose(ToBt(transform.GetRotation()), ToBt(transform.GetPosition()));
    // The interpolation pose is set too, otherwise Bullet would still hold the old one beside the
    // new.
    entry.rigid->setWorldTransform(pose);
    entry.rigid->setInterpolationWorldTransform(pose);
    // Set before Configure, which needs it to tell a trigger carried by a body from one standing
    // alone. An entry without a body of its own takes the one its first collider is attached to.
    entry.attached = entry.body != nullptr ? entry.body : entry.colliders.front()->AttachedRigidbody();
    // Must come after the pose, which the inertia tensor is turned by, and before addRigidBody,
    // which sorts the body by its static flag.
    Configure(entry);
    // What SyncIn compares against, so that only later changes count as changes.
    entry.lastPosition = transform.GetPosition();
    entry.lastRotation = transform.GetRotation();
    entry.lastGroup = group;
    entry.lastMatrixVersion = layers.Version();
    world.addRigidBody(entry.rigid.get(), static_cast<int>(group), static_cast<int>(mask));
    Rigidbody* body = entry.body;
    // A rebuilt body keeps its slot, and its velocity and joints stay with the same Bullet body,
    // so the steps for a new one do not apply.
    if (!fresh) {
        if (body != nullptr) body->ApplySettings();
        return;
    }
    // Read before the entry counts as in the world, so these are the values kept by Remove.
    const Vector3 velocity = body != nullptr ? body->GetVelocity() : Vector3::Zero();
    const Vector3 angular = body != nullptr ? body->GetAngularVelocity() : Vector3::Zero();
    entry.slot = entries.size();
    entries.push_back(&entry);
    writeOrderStale = true;
    entry.inWorld = true;
    if (body != nullptr) {
        body->ApplySettings();
        if (entry.dynamic) {
            body->SetVelocity(velocity);
            body->SetAngularVelocity(angular);
        }
    }
    // Joints that were waiting for this entry can connect now that it has a Bullet body in its
    // final pose.
    for (std::size_t i = 0; i < joints.size(); ++i)
        if (!joints[i]->IsConnected() && joints[i]->Touches(entry)) joints[i]->Connect();
}

// Sets mass, collision flags and activation for what the entry is now: dynamic, kinematic, static
// or trigger. It touches neither the shape nor the pose, so it can also run on a body that stays
// in the world.
void PhysicsWorld::Impl::Configure(PhysicsEntry& entry) {
    btRigidBody& rigid = *entry.rigid;
    Rigidbody* body = entry.body;
    const bool wasDynamic = entry.dynamic;
    // A trigger is never dynamic, even with a body that is.
    entry.dynamic = body != nullptr && !body->IsKinematic() && !entry.trigger;
    // Bullet treats a mass of zero as immovable.
    const float mass = entry.dynamic ? body->GetMass() : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (entry.dynamic) entry.shape->calculateLocalInertia(mass, inertia);
    rigid.setMassProps(mass, inertia);
    rigid.updateInertiaTensor();
    // The flags a new Bullet body gets for these settings: a massless one is static-flagged.
    int flags = rigid.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (mass == 0) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (entry.trigger || (body != nullptr && !body->GetDetectCollisions())) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A trigger carried by a body moves with it: kinematic, so it meets static colliders too.
    const bool kinematic = (body != nullptr && body->IsKinematic()) || (entry.trigger && entry.attached != nullptr);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rigid.setCollisionFlags(flags);
    if (kinematic) {
        // A kinematic body is moved through its transform and not by forces, so it must not fall
        // asleep between moves.
        rigid.forceActivationState(DISABLE_DEACTIVATION);
        // Without this, a body turned kinematic would keep the speed and forces it had while it
        // was dynamic.
        if (wasDynamic) {
            rigid.setLinearVelocity(btVector3(0, 0, 0));
            rigid.setAngularVelocity(btVector3(0, 0, 0));
            rigid.clearForces();
        }
    } else {
        // Bullet's ordinary setter refuses to leave DISABLE_DEACTIVATION, so a body that stops
        // being kinematic has to be forced back before it can ever sleep again.
        if (rigid.getActivationState() == DISABLE_DEACTIVATION) rigid.forceActivationState(ACTIVE_TAG);
        rigid.activate(true);
    }
}

// Carries transform changes into Bullet. Moves are applied at once, while a change of scale, layer
// or layer matrix only marks the entry for a rebuild, so the list of entries keeps its order while
// SyncTransforms walks it.
void PhysicsWorld::Impl::SyncIn(PhysicsEntry& entry) {
    // An entry already waiting for a rebuild needs nothing here, since Build reads everything
    // anew.
    if (!entry.inWorld || (entry.pending & ShapeChange) != 0) return;
    // The mask given to Bullet was worked out from the old matrix.
    if (layers.Version() != entry.lastMatrixVersion) return MarkChanged(entry, ShapeChange);
    std::uint32_t group = 0;
    bool childMoved = false;
    for (std::size_t i = 0; i < entry.colliders.size(); ++i) {
        const Collider& collider = *entry.colliders[i];
        group |= 1u << (collider.GetGameObject()->GetLayer() & 31);
        const ChildPlacement placement = PlacementOf(collider, *entry.object);
        const ChildPlacement& last = entry.placements[i];
        // The scale is built into the child's shape, so it cannot be changed by moving the child.
        if (!(placement.scale == last.scale)) return MarkChanged(entry, ShapeChange);
        if (placement.position == last.position && placement.rotation == last.rotation) continue;
        entry.placements[i] = placement;
        // The `false` puts off recomputing the compound's bounds, which is done once below for all
        // moved children.
        entry.shape->updateChildTransform(static_cast<int>(i), ChildTransform(collider, placement), false);
        childMoved = true;
    }
    // Bullet takes the group and mask when a body is added. The mask follows from the same layers,
    // so comparing the group is enough.
    if (group != entry.lastGroup) return MarkChanged(entry, ShapeChange);
    if (childMoved) entry.shape->recalculateLocalAabb();
    Transform& transform = entry.object->GetTransform();
    const Vector3 position = transform.GetPosition();
    const Quaternion rotation = transform.GetRotation();
    // SyncOut stores the pose it wrote, so a difference here means that something other than the
    // simulation moved the object.
    if (position == entry.lastPosition && rotation == entry.lastRotation) {
        // The body stood still but its bounds changed, and the broadphase must learn of it or miss
        // new pairs.
        if (childMoved) world.updateSingleAabb(entry.rigid.get());
        return;
    }
    const btTransform pose(ToBt(rotation), ToBt(position));
    entry.rigid->setWorldTransform(pose);
    entry.rigid->setInterpolationWorldTransform(pose);
    // A sleeping body that has been moved must wake, or it would hang where it was put.
    entry.rigid->activate(true);
    world.updateSingleAabb(entry.rigid.get());
    entry.lastPosition = position;
    entry.lastRotation = rotation;
}

// Orders entries so that parents come before their children. Setting a parent's pose drags its
// children along, so a child written first would be moved off its own simulated pose. The result
// is cached until an entry enters or leaves the world.
const std::vector<PhysicsEntry*>& PhysicsWorld::Impl::WriteOrder() {
    if (!writeOrderStale) return writeOrder;
    writeOrderStale = false;
    writeOrder = entries;
    auto depth = [](const PhysicsEntry* entry) {
        int levels = 0;
        for (const Transform* at = entry->object->GetTransform().GetParent(); at != nullptr; at = at->GetParent()) ++levels;
        return levels;
    };
    // Each depth is worked out once here instead of climbing the parents again at every
    // comparison.
    std::vector<std::pair<int, PhysicsEntry*>> sorted;
    sorted.reserve(writeOrder.size());
    for (PhysicsEntry* entry : writeOrder) sorted.emplace_back(depth(entry), entry);
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < sorted.size(); ++i) writeOrder[i] = sorted[i].second;
    return writeOrder;
}

// Writes a simulated pose back to the object's transform. Only dynamic bodies are written, as the
// others follow their transforms.
void PhysicsWorld::Impl::SyncOut(PhysicsEntry& entry) {
    if (!entry.inWorld || !entry.dynamic) return;
    const float maximum = entry.body->GetMaxAngularVelocity();
    const btVector3 angular = entry.rigid->getAngularVelocity();
    // Keeps the axis and shortens the speed: a turn rate of 14 with a maximum of 7 is multiplied
    // by 0.5.
    if (angular.length() > maximum) entry.rigid->setAngularVelocity(angular * (maximum / angular.length()));
    // A sleeping body has not moved, so its transform is left untouched.
    if (!entry.rigid->isActive()) return;
    const btTransform& pose = entry.rigid->getWorldTransform();
    Transform& transform = entry.object->GetTransform();
    transform.SetPosition(FromBt(pose.getOrigin()));
    transform.SetRotation(FromBt(pose.getRotation()));
    // Read back from the transform and not taken from Bullet, because a trip through a parent's
    // space may round the values, and SyncIn would take the difference for a move.
    entry.lastPosition = transform.GetPosition();
    entry.lastRotation = transform.GetRotation();
}

// Destroys the cached contacts of all the body's pairs but keeps the pairs, so Bullet filters them
// and makes their contacts afresh in the next step. A body outside the broadphase has none.
void PhysicsWorld::Impl::ForgetContacts(PhysicsEntry& entry) {
    if (!entry.inWorld || entry.rigid->getBroadphaseHandle() == nullptr) return;
    world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(entry.rigid->getBroadphaseHandle(), &dispatcher);
}

// Settles the solver's pass count for the step and notes each dynamic body's state before it. The
// highest position and velocity counts are found separately: bodies asking for 6 and 1 and for 10
// and 2 give 10 + 2 = 12 passes.
void PhysicsWorld::Impl::PrepareStep(float dt) {
    int positionIterations = 0;
    int velocityIterations = 0;
    for (PhysicsEntry* entry : entries) {
        if (!entry->dynamic) continue;
        Rigidbody& body = *entry->body;
        // Comes before the velocities are noted, so that contacts are later judged by the
        // velocities the step really began with.
        body.ApplyConstraintsToVelocities();
        positionIterations = std::max(positionIterations, body.GetSolverIterations());
        velocityIterations = std::max(velocityIterations, body.GetSolverVelocityIterations());
        entry->prePosition = entry->rigid->getWorldTransform().getOrigin();
        entry->preVelocity = FromBt(entry->rigid->getLinearVelocity());
        entry->preAngular = FromBt(entry->rigid->getAngularVelocity());
    }
    // No dynamic body has asked for a count, so the project's settings are used.
    if (positionIterations == 0) {
        const PhysicsSettings& settings = CurrentPhysicsSettings();
        positionIterations = settings.solverIterations;
        velocityIterations = settings.solverVelocityIterations;
    }
    // Bullet has one pass count: position and velocity passes together.
    world.getSolverInfo().m_numIterations = std::max(1, positionIterations + velocityIterations);
    for (std::size_t i = 0; i < joints.size(); ++i) joints[i]->PrepareStep(dt);
}

// Pulls back bodies that moved too far in one step to be sure of meeting what lay in between. It
// sweeps a sphere from the old position to the new one, and must run before SyncOut so that the
// transforms receive the corrected pose.
void PhysicsWorld::Impl::ClampFastBodies() {
    for (PhysicsEntry* entry : entries) {
        btRigidBody& rigid = *entry->rigid;
        // A threshold of zero turns the check off for that body.
        if (!entry->dynamic || rigid.getCcdSquareMotionThreshold() <= 0) continue;
        const btVector3 from = entry->prePosition;
        const btVector3 to = rigid.getWorldTransform().getOrigin();
        // Both sides are squared: a threshold of 0.25 stands for 0.5 units, so a move of 0.4 gives
        // 0.16 and needs no sweep.
        if ((to - from).length2() <= rigid.getCcdSquareMotionThreshold()) continue;
        btSphereShape sphere(rigid.getCcdSweptSphereRadius());
        FastBodySweep sweep(from, to, *entry, *this);
        const btQuaternion rotation = rigid.getWorldTransform().getRotation();
        world.convexSweepTest(&sphere, btTransform(rotation, from), btTransform(rotation, to), sweep);
        if (!sweep.hasHit()) continue;
        btTransform pose = rigid.getWorldTransform();
        // Stops the body where the sphere first touched: from x = 0 to x = 10 with a fraction of
        // 0.3, it ends at x = 3. The rotation and velocity reached in the step are kept.
        pose.setOrigin(from.lerp(to, sweep.m_closestHitFraction));
        rigid.setWorldTransform(pose);
        rigid.setInterpolationWorldTransform(pose);
        world.updateSingleAabb(&rigid);
    }
}

// Breaks the joints that gave way, then reports contacts. Handlers run from here on, with all
// poses already written.
void PhysicsWorld::Impl::FinishStep() {
    std::vector<Ref<Joint>> broken;
    // Collected first and destroyed afterwards, so that destroying a joint cannot upset the loop
    // over `joints`.
    for (Joint* joint : joints)
        if (joint->TakeBreak()) broken.emplace_back(joint);
    for (const Ref<Joint>& joint : broken) {
        if (!joint) continue;
        // The force and the object are taken while the joint still exists, as both are needed
        // after it has been destroyed.
        const float force = joint->GetBreakForce();
        Ref<GameObject> object(joint->GetGameObject());
        Object::Destroy(joint.Get());
        std::vector<Ref<Component>> handlers;
        for (Component* component : object->Components())
            if (dynamic_cast<IJointBreakHandler*>(component) != nullptr) handlers.emplace_back(component);
        for (const Ref<Component>& handler : handlers)
            if (handler && object && object->ActiveInHierarchy())
                dynamic_cast<IJointBreakHandler*>(handler.Get())->OnJointBreak(force);
    }
    DeliverContacts();
}

// Finds the collider pairs that began touching in this step and reports each once. Pairs are
// compared with last step's sorted `touching` list, and the whole result is worked out before the
// first handler runs, so handlers cannot disturb Bullet's manifolds while they are being read.
void PhysicsWorld::Impl::DeliverContacts() {
    touchingNow.clear();
    std::vector<Began> fresh;  // only a step in which contacts begin fills it
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const PhysicsEntry* first = EntryOf(manifold->getBody0());
        const PhysicsEntry* second = EntryOf(manifold->getBody1());
        if (first == nullptr || second == nullptr) continue;
        // Two bodies that nothing moves (kinematic against static) make no collision.
        const bool anyDynamic = first->dynamic || second->dynamic;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            Collider* a = first->ColliderAt(point.m_index0);
            Collider* b = second->ColliderAt(point.m_index1);
            if (a == nullptr || b == nullptr) continue;
            const bool trigger = first->trigger || second->trigger;
            if (!trigger && !anyDynamic) continue;
            const ColliderPair key = MakePair(*a, *b);
            // The binary search depends on `touching` being sorted, which the sort below ensures
            // for the next step.
            const bool wasTouching = std::binary_search(touching.begin(), touching.end(), key);
            // A new pair begins only within TouchDistance, but an old one is kept at any distance
            // Bullet still reports: a gap of 0.008 starts nothing, 0.004 does, and after that
            // 0.008 still counts as touching.
            if (!wasTouching && point.getDistance() > TouchDistance) continue;
            // The points of one manifold mostly share their pair; duplicates go at the sort.
            if (touchingNow.empty() || touchingNow.back() != key) touchingNow.push_back(key);
            if (wasTouching) continue;
            // A pair can have several points, and they need not all come from one manifold, so
            // further points are added to the event already made.
            auto it = std::find_if(fresh.begin(), fresh.end(), [&](const Began& began) { return began.key == key; });
            const bool added = it == fresh.end();
            if (added) it = fresh.insert(fresh.end(), Began{.key = key});
            Began& began = *it;
            // Another manifold may list the same two colliders the other way round; its points are
            // then turned to fit the event's `a`.
            const bool flipped = !added && began.a.Get() != a;
            const Vector3 at = FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            Vector3 normal = FromBt(point.m_normalWorldOnB);
            if (added) {
                began.trigger = trigger;
                began.a = a;
                began.b = b;
                // The relative velocity is taken at the pair's first point only.
                began.relativeVelocity = PointVelocity(*second, at) - PointVelocity(*first, at);
            }
            if (flipped) {
                normal = normal * -1.0f;
                std::swap(a, b);
            }
            // Triggers report the meeting alone, without contact points.
            if (!trigger) began.contacts.push_back(ContactPoint{at, normal, point.getDistance(), a, b});
        }
    }
    std::sort(touchingNow.begin(), touchingNow.end());
    touchingNow.erase(std::unique(touchingNow.begin(), touchingNow.end()), touchingNow.end());
    // The swap keeps both vectors' storage for the next step.
    touching.swap(touchingNow);
    // Pairs in the order their colliders were made; within a pair the older collider first.
    for (Began& began : fresh) {
        if (began.b->CreationOrder() < began.a->CreationOrder()) {
            std::swap(began.a, began.b);
            began.relativeVelocity = began.relativeVelocity * -1.0f;
            for (ContactPoint& contact : began.contacts) {
                contact.normal = contact.normal * -1.0f;
                std::swap(contact.thisCollider, contact.otherCollider);
            }
        }
    }
    auto rank = [](const Began& began) {
        return std::pair{began.a->CreationOrder(), began.b->CreationOrder()};
    };
    // Sorting by age makes the order of events independent of the order in which Bullet happens to
    // store its manifolds.
    std::sort(fresh.begin(), fresh.end(), [&](const Began& x, const Began& y) { return rank(x) < rank(y); });
    for (const Began& began : fresh) Deliver(began);
}

// The hook captures nothing and looks the world up each time it runs, so it does nothing once the
// runtime or the world is gone.
PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {
    _impl->world.setGravity(ToBt(_gravity));
    Runtime::Current().SetFrameHook(FrameSlot::PhysicsSimulation, [] {
        Runtime* runtime = Runtime::TryCurrent();
        if (runtime == nullptr) return;
        if (PhysicsWorld* world = runtime->FindService<PhysicsWorld>()) world->Step(runtime->GetTime().GetFixedDeltaTime());
    });
}

// Joints are disconnected before the bodies they refer to leave the world. The entries are not
// owned here and may outlive the world, so they are marked as being outside it.
PhysicsWorld::~PhysicsWorld() {
    for (Joint* joint : _impl->joints) joint->Disconnect();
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
    // Waiting changes are applied first, so that the loop below also reaches bodies that were
    // still to be built.
    _impl->ApplyChanges();
    // Bullet keeps gravity per body, and setting it on the world overwrites the awake ones, so
    // each body's own settings are applied again afterwards.
    for (PhysicsEntry* entry : _impl->entries)
        if (entry->body != nullptr) entry->body->ApplySettings();
}

// Infinity is accepted and means no limit. Zero is accepted too, while NaN is refused because it
// would pass a plain comparison.
void PhysicsWorld::SetDefaultMaxDepenetrationVelocity(float maximum) {
    if (std::isnan(maximum) || maximum < 0) {
        LogError("PhysicsWorld::SetDefaultMaxDepenetrationVelocity: the maximum must not be negative");
        return;
    }
    _defaultMaxDepenetrationVelocity = maximum;
}

void PhysicsWorld::SyncTransforms() {
    // Moved bodies first, so bodies built now and the joints they connect see this pose.
    for (PhysicsEntry* entry : _impl->entries) _impl->SyncIn(*entry);
    _impl->ApplyChanges();
}

// One fixed step from start to end. The test `!(dt > 0)` also turns away NaN, which `dt <= 0`
// would let through.
void PhysicsWorld::Step(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    SyncTransforms();
    _impl->PrepareStep(dt);
    // Set only around Bullet's step, so that the child filter applies there and not to queries.
    gStepping = _impl.get();
    // With zero substeps Bullet advances by exactly `dt` in one go, without saving up time or
    // interpolating.
    _impl->world.stepSimulation(dt, 0, dt);
    gStepping = nullptr;
    _impl->ClampFastBodies();
    for (PhysicsEntry* entry : _impl->WriteOrder()) _impl->SyncOut(*entry);
    _impl->FinishStep();
}

// A ray is a sphere cast of radius zero, so both share the same checks and the same filter.
bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    return SphereCast(origin, 0.0f, direction, hit, maxDistance, layerMask, triggers);
}

// The direction need not have length one. Bad numbers are logged, while a direction of almost no
// length or a distance of zero or less is simply a miss. `hit` is cleared first, so a miss never
// leaves an old result in it.
bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                              std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    hit = RaycastHit{};
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) {
        LogError("Raycast: origin, direction and distance must be finite numbers");
        return false;
    }
    if (!std::isfinite(radius) || radius < 0) {
        LogError("SphereCast: the radius must be finite and not negative");
        return false;
    }
    const float length = direction.Magnitude();
    if (length < 1e-5f || maxDistance <= 0) return false;
    // This also turns an infinite distance into an end point Bullet can work with.
    const float distance = std::min(maxDistance, MaxRayDistance);
    const Vector3 unit = direction * (1.0f / length);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + unit * distance);
    const QueryFilter filter{layerMask, triggers == QueryTriggerInteraction::Collide ||
                                            (triggers == QueryTriggerInteraction::UseGlobal && _queriesHitTriggers)};
    // Brings in waiting shape and mode changes but does not read transforms, so an object that has
    // just been moved is found at its old place until SyncTransforms or the next step.
    _impl->ApplyChanges();
    Collider* collider = nullptr;
    if (radius == 0) {
        MaskedRayCallback callback(from, to, filter);
        _impl->world.rayTest(from, to, callback);
        if (!callback.hasHit() || callback.collider == nullptr) return false;
        collider = callback.collider;
        hit.point = FromBt(callback.m_hitPointWorld);
        hit.normal = FromBt(callback.m_hitNormalWorld.normalized());
        // The fraction runs along the shortened ray: 0.25 of a distance of 40 is 10.
        hit.distance = callback.m_closestHitFraction * distance;
    } else {
        btSphereShape sphere(radius);
        MaskedSweepCallback callback(from, to, filter);
        _impl->world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                     btTransform(btQuaternion::getIdentity(), to), callback);
        if (!callback.hasHit() || callback.collider == nullptr) return false;
        collider = callback.collider;
        hit.point = FromBt(callback.m_hitPointWorld);
        hit.normal = FromBt(callback.m_hitNormalWorld.normalized());
        // For a sphere this is how far its centre travels, not the distance from the origin to the
        // hit point.
        hit.distance = callback.m_closestHitFraction * distance;
    }
    hit.collider = collider;
    hit.transform = &collider->GetTransform();
    hit.rigidbody = collider->AttachedRigidbody();
    return true;
}

// Returns each touched collider once, oldest first. Bad input is logged and gives an empty list.
std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, std::uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
    if (!Finite(center) || !std::isfinite(radius) || radius < 0) {
        LogError("OverlapSphere: the centre and radius must be finite, the radius not negative");
        return {};
    }
    btSphereShape sphere(radius);
    // A temporary object that is never added to the world; contactTest needs it only for its shape
    // and pose.
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    const QueryFilter filter{layerMask, triggers == QueryTriggerInteraction::Collide ||
                                            (triggers == QueryTriggerInteraction::UseGlobal && _queriesHitTriggers)};
    OverlapCallback callback(query, filter);
    _impl->ApplyChanges();
    _impl->world.contactTest(&query, callback);
    std::vector<Collider*> found = std::move(callback.found);
    // Sorting fixes the order of the result and also puts repeats side by side, which `unique`
    // needs.
    std::sort(found.begin(), found.end(),
              [](const Collider* a, const Collider* b) { return a->CreationOrder() < b->CreationOrder(); });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    const ColliderPair key = MakePair(a, b);
    // Both calls report whether the set really changed, so repeating a setting costs no contacts.
    const bool changed = ignore ? _impl->ignored.insert(key).second : _impl->ignored.erase(key) != 0;
    if (!changed) return;
    // Bullet caches the pair's contacts; drop them so the change holds from the next step.
    if (PhysicsEntry* entry = a.Entry()) _impl->ForgetContacts(*entry);
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return _impl->ignored.count(MakePair(a, b)) != 0;
}

// The id can be either half of a key, so the whole set is searched.
void PhysicsWorld::ForgetIgnoredPairs(const Collider& collider) {
    const ObjectId id = collider.GetInstanceId();
    std::erase_if(_impl->ignored, [id](const ColliderPair& pair) { return pair.first == id || pair.second == id; });
}

// Sends a collision through the same delivery as a simulated one, to both sides. The touching list
// is not consulted or changed, so each call is reported anew.
void PhysicsWorld::InjectCollisionEnter(Collider& a, Collider& b, const std::vector<ContactPoint>& contacts,
                                        Vector3 relativeVelocity) {
    Began began;
    began.a = &a;
    began.b = &b;
    began.contacts = contacts;
    for (ContactPoint& contact : began.contacts) {
        // The colliders named in the given contacts are overwritten, so they always match the pair
        // being reported.
        contact.thisCollider = &a;
        contact.otherCollider = &b;
    }
    began.relativeVelocity = relativeVelocity;
    Deliver(began);
}

// As above for a trigger: both sides are told, the trigger's first, and there are no contacts to
// pass on.
void PhysicsWorld::InjectTriggerEnter(Collider& trigger, Collider& other) {
    Began began;
    began.trigger = true;
    began.a = &trigger;
    began.b = &other;
    Deliver(began);
}

// Null when there is no runtime or it has no physics world, so callers must check before use.
PhysicsWorld::Impl* LiveWorldImpl() {
    Runtime* runtime = Runtime::TryCurrent();
    if (runtime == nullptr) return nullptr;
    PhysicsWorld* world = runtime->FindService<PhysicsWorld>();
    return world != nullptr ? &world->Internal() : nullptr;
}

PhysicsWorld& CurrentPhysicsWorld() { return Runtime::Current().Service<PhysicsWorld>(); }

}  // namespace engine
