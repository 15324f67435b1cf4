#pragma once
// The box a physics body gets for a piece of a mesh, as plain data in mesh space. The box is
// turned so one of its axes (local Y) is a given direction (a cut piece's cut normal): the
// boxes of the two pieces of one cut then meet at the cut plane instead of overlapping, which
// would throw the pieces apart on their first physics step. Its other two axes follow the
// spread of the points across that plane (principal axes), so a long piece gets a long box.
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

struct ColliderBox {
    Vector3 center;
    Quaternion rotation;  // of the box's local axes in mesh space
    Vector3 size;         // along the box's local axes
};

// A zero box at the origin for no points; a zero or non-finite axis counts as +Y.
ColliderBox FitColliderBox(const std::vector<Vector3>& points, Vector3 axis);

}  // namespace engine
