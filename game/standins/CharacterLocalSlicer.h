#pragma once
// Stand-in for the fighter's sliceable component: it only receives the direction and force of
// every accepted hit.
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

class CharacterLocalSlicer : public engine::Behaviour {
    ENGINE_CLASS(CharacterLocalSlicer, engine::Behaviour)

public:
    engine::Vector3 SliceDirection;
    float SliceForce = 0;
};
