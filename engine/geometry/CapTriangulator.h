#pragma once
// Fills one closed outline with triangles (ear clipping), in the plane of the outline. The
// outline is a simple polygon given in order, either way round; the triangles keep its
// winding, use only its corners and each of its edges exactly once, so a cap closes the
// surface the outline was cut from. Points on a straight stretch stay corners of the fill
// (leaving them out would open the surface there). A self-crossing outline still gets a fill
// with the same edges, only not a flat one.
#include <array>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

// Appends to `triangles` the corner indices of each triangle, returns how many it added
// (points.size() - 2). A corner within `straightness` (a distance) of the line through its
// neighbours counts as straight: never the tip of a cut-off triangle while a real ear exists,
// and a corner that close to a cut-off triangle blocks it. Cut points are rounded to floats,
// so points of a straight stretch stray from their line by float rounding of the outline's size;
// `straightness` must be well above that, or a cut along such a stretch leaves slivers of no area.
int TriangulateOutline(const std::vector<Vector2>& points, float straightness, std::vector<std::array<int, 3>>& triangles);

}  // namespace engine
