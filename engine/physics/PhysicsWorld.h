#pragma once
// The physics world of one runtime (a per-runtime service, Bullet behind a pimpl). Bodies and
// colliders join it while active and enabled and leave it when deactivated or destroyed.
// Each physics step first moves bodies whose transforms were written since the last sync,
// then simulates one fixed step, then writes the dynamic bodies' poses back to their
// transforms. Queries see the poses of the last sync; call SyncTransforms() after moving
// colliders by their transforms to query them in the same step.
// Ray casts hit triggers by default (QueriesHitTriggers).
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/math/Vector3.h"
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

    // One simulation step of dt seconds, with the syncs around it.
    void Step(float dt);
    void SyncTransforms();

    // An infinite distance is cast as far as MaxRayDistance.
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 std::uint32_t layerMask = PhysicsLayers::DefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static constexpr float MaxRayDistance = 1.0e6f;

    // Called by every body's fixed update; the first caller steps the world for them all.
    void StepFrom(const void* body);
    void ForgetStepper(const void* body);

    struct Impl;
    Impl& Internal() { return *_impl; }

private:
    std::unique_ptr<Impl> _impl;
    Vector3 _gravity{0, -9.81f, 0};
    bool _queriesHitTriggers = true;
    const void* _stepper = nullptr;
};

PhysicsWorld& CurrentPhysicsWorld();

}  // namespace engine
