#pragma once
// The physics world of one runtime (a per-runtime service, Bullet behind a pimpl). Bodies and
// colliders join it while active and enabled and leave it when deactivated or destroyed.
// The world steps once per fixed step at FrameHook::PhysicsStep (after the components'
// FixedUpdate) with Time::GetFixedDeltaTime(): it first moves bodies whose transforms were
// written since the last sync, simulates, writes the dynamic bodies' poses back to their
// transforms, breaks overloaded joints and then delivers the began contacts (Collision.h).
// Bodies and colliders that join or leave, shape changes and a body's kinematic, mass and
// collision-detection switches are marked and applied together before the step, at
// SyncTransforms() and before each query, so a query sees every collider as it is now.
// Queries see the poses of the last sync; call SyncTransforms() after moving colliders by
// their transforms to query them in the same step. Queries hit triggers by default
// (QueriesHitTriggers). Gravity, the layer matrix and the solver defaults come from the
// project's physics settings (PhysicsSettingsFile.h) when content is installed.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vector3 GetGravity() const { return _gravity; }
    void SetGravity(Vector3 gravity);
    bool QueriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }
    // For bodies that set none of their own (metres per second; +infinity = no cap).
    float GetDefaultMaxDepenetrationVelocity() const { return _defaultMaxDepenetrationVelocity; }
    void SetDefaultMaxDepenetrationVelocity(float maximum);

    // One simulation step of dt seconds, with the syncs and notifications around it. A steady
    // step (resting bodies, contacts that persist, none beginning) allocates nothing.
    void Step(float dt);
    // Moves bodies whose transforms were written and applies the marked changes.
    void SyncTransforms();

    // An infinite distance is cast as far as MaxRayDistance.
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 std::uint32_t layerMask = PhysicsLayers::DefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static constexpr float MaxRayDistance = 1.0e6f;
    // A sphere of `radius` swept from origin; the hit point is on the collider's surface. A
    // collider the sphere overlaps at the start is not reported.
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                    float maxDistance = std::numeric_limits<float>::infinity(),
                    std::uint32_t layerMask = PhysicsLayers::DefaultRaycastLayers,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider (active and enabled) touching the sphere, each once, in the order the
    // colliders were created.
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius,
                                         std::uint32_t layerMask = PhysicsLayers::AllLayers,
                                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Contacts between the two colliders are skipped (or allowed again). Forgotten when either
    // collider's object is deactivated or either collider is destroyed; see Collider.h.
    void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;
    void ForgetIgnoredPairs(const Collider& collider);

    // Fake contacts for tests of gameplay code: delivered at once to both sides' handlers as a
    // began contact would be, without simulating. `contacts` and `relativeVelocity` are seen
    // from `a`; `b` gets them mirrored. The pair is not remembered as touching.
    void InjectCollisionEnter(Collider& a, Collider& b, const std::vector<ContactPoint>& contacts = {},
                              Vector3 relativeVelocity = {});
    void InjectTriggerEnter(Collider& trigger, Collider& other);

    struct Impl;
    Impl& Internal() { return *_impl; }

private:
    std::unique_ptr<Impl> _impl;
    Vector3 _gravity{0, -9.81f, 0};
    bool _queriesHitTriggers = true;
    float _defaultMaxDepenetrationVelocity = 10.0f;
};

PhysicsWorld& CurrentPhysicsWorld();

}  // namespace engine
