#pragma once
// What a began contact tells each side, and the handler interfaces that receive it. A
// notification goes to every component (enabled or not) of the collider's object and, when the
// collider sits on a child of a body, of the body's object too; the objects must be active.
// Delivery happens inside the physics step, after the simulation, once per collider pair and
// contact (the pair must separate before it begins again); pairs in the order their colliders
// were made, the older collider's side first. The pointers are valid during the call; a
// handler may destroy anything, the remaining deliveries then skip what died.
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Joint;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;
    // Points away from the other collider, towards this side.
    Vector3 normal;
    // Negative while the two shapes overlap.
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// Seen from one side: every field names the other side.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other collider's body, null for a static collider
    // The collided object: the other body's object, else the other collider's.
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    // The other side's velocity minus this side's, at the contact points, as they were before
    // the step that brought the two together.
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;
};

class ICollisionEnterHandler {
public:
    virtual ~ICollisionEnterHandler() = default;
    virtual void OnCollisionEnter(const Collision& collision) = 0;
};

// `other` is the collider on the other side: the solid one when this side is the trigger.
class ITriggerEnterHandler {
public:
    virtual ~ITriggerEnterHandler() = default;
    virtual void OnTriggerEnter(Collider& other) = 0;
};

// On the joint's object, when the joint broke; the joint is destroyed at the frame's flush.
class IJointBreakHandler {
public:
    virtual ~IJointBreakHandler() = default;
    virtual void OnJointBreak(float breakForce) = 0;
};

}  // namespace engine
