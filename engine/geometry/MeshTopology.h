#pragma once
// Which vertices are one corner of the surface and whether the surface is closed. Vertices
// at exactly the same position are one corner (a texture seam or a hard edge splits a corner
// into several vertices with other normals or texture coordinates, never moves it), so
// closedness is judged on corners, not on vertex indices.
#include <string>
#include <vector>

#include "engine/geometry/TriangleMesh.h"

namespace engine {

// For each vertex the id of its corner, 0..count-1, numbered in order of first appearance.
std::vector<int> WeldCorners(const std::vector<Vector3>& positions, int* cornerCount = nullptr);

// Empty when every edge of the surface (over all sub-meshes together) is used once in each
// direction by exactly two triangles; else one line naming the first edge that is open, used
// more often, or used twice the same way (a flipped triangle).
std::string FindOpenEdge(const TriangleMesh& mesh, const std::vector<int>& corners);

}  // namespace engine
