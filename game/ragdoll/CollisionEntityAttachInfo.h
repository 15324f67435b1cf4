#pragma once
// A spring pull of a body part toward a target: Speed is the spring strength (0 or less: no
// pull), Drag the part's linear drag while attached. ZeroAttach ends a pull.
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

struct CollisionEntityAttachInfo {
    float Speed = -1;
    engine::Ref<engine::Transform> Target;
    engine::Vector3 Offset;
    float Drag = 0;

    static CollisionEntityAttachInfo ZeroAttach() { return {}; }
};
