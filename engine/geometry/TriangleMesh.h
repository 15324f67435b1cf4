#pragma once
// A triangle mesh as plain data, in its own (mesh) space: one list per vertex attribute and
// sub-meshes as lists of vertex indices, three per triangle. Normals, texture coordinates and
// bone weights are optional: each list is either empty or as long as the positions. A face's
// outward side is the one Cross(b - a, c - a) points to. Safe to copy and to read from any
// thread; nothing here touches the runtime.
#include <string>
#include <vector>

#include "engine/geometry/BoneWeight.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

struct TriangleMesh {
    std::string name;  // for error lines only
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<BoneWeight> boneWeights;
    std::vector<std::vector<int>> subMeshes;

    int VertexCount() const { return static_cast<int>(positions.size()); }
    int TriangleCount() const;
    // The box around every vertex; a zero box at the origin for a mesh without vertices.
    Bounds ComputeBounds() const;
    // The first fault that makes the mesh unusable as a solid, as one line naming where it is,
    // or empty: attribute lists of the wrong length, a value that is not finite, a negative
    // bone weight or index, an index list not made of whole triangles, an index out of range, a
    // degenerate triangle (repeated corner or no area). Whether the surface is closed is a
    // question of MeshTopology.
    std::string FindFault() const;
    // The degenerate-triangle part of FindFault alone, for a mesh whose indices are in range.
    std::string FindDegenerateTriangle() const;
};

}  // namespace engine
