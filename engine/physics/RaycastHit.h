#pragma once
// The first hit of a ray cast. Collider, transform and body are the hit collider's own, read
// at the time of the cast; the body is null for a static collider.
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;
};

}  // namespace engine
