#pragma once
// Stand-in: what a world-anchored interface element follows (the world markers bring the
// connector itself).
#include "engine/math/Vector3.h"

class IWorldObjectConnectorTarget {
public:
    virtual ~IWorldObjectConnectorTarget() = default;
    virtual engine::Vector3 WorldObjectPosition() const = 0;
};
