/*
 * Measures a mesh and looks for faults in its data, reporting a fault as text and none as an empty
 * string. FindFault runs its checks in an order that later ones lean on: lengths and finite
 * values, then bone weights, then index ranges. Only after that does it call
 * FindDegenerateTriangle, which reads positions through the indices without checking them.
 */
#include "engine/geometry/TriangleMesh.h"

#include <cmath>

namespace engine {

namespace {

bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

template <class T>
std::string FirstNonFinite(const std::vector<T>& values, const char* what) {
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!IsFinite(values[i])) return std::string(what) + " of vertex " + std::to_string(i) + " is not finite";
    return {};
}

std::string LengthFault(std::size_t size, std::size_t vertices, const char* what) {
    // An empty list means the mesh lacks that attribute: for 4 vertices, 0 or 4 normals pass and 3
    // are a fault.
    if (size == 0 || size == vertices) return {};
    return std::string("it has ") + std::to_string(size) + " " + what + " for " + std::to_string(vertices) + " vertices";
}

}  // namespace

int TriangleMesh::TriangleCount() const {
    std::size_t indices = 0;
    // Indices are summed before dividing, which is the true triangle count once each list is known
    // to be a multiple of 3.
    for (const auto& subMesh : subMeshes) indices += subMesh.size();
    return static_cast<int>(indices / 3);
}

Bounds TriangleMesh::ComputeBounds() const {
    if (positions.empty()) return {};
    // Starting from a real vertex, not from zero, keeps the origin out of the box of a mesh that
    // lies away from it.
    Vector3 min = positions[0], max = positions[0];
    for (Vector3 p : positions) {
        min = Vector3::Min(min, p);
        max = Vector3::Max(max, p);
    }
    return Bounds::FromMinMax(min, max);
}

std::string TriangleMesh::FindDegenerateTriangle() const {
    // Area below this share of the mesh's squared size is float noise, not a face: its normal
    // has no direction. (A cut's smallest sound triangles, near a vertex a hair off the plane,
    // are about 1e-5 by 1e-5 of the size.)
    const float size = ComputeBounds().Size().Magnitude();
    // Scaling by the squared diagonal gives the same verdict in any unit: a diagonal of 10 sets
    // the limit at 1e-10. A sound 1e-5 by 1e-5 triangle of a mesh of size 1 has a double area near
    // 1e-10, a hundred times its limit of 1e-12.
    const float minDoubleArea = 1e-12f * size * size;
    for (std::size_t s = 0; s < subMeshes.size(); ++s) {
        const auto& indices = subMeshes[s];
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const Vector3 a = positions[indices[i]], b = positions[indices[i + 1]], c = positions[indices[i + 2]];
            const float doubleArea = Vector3::Cross(b - a, c - a).Magnitude();
            // The comparison is negated so that an area that is not a number fails too. If all
            // vertices coincide the limit is 0, and the triangles still fail because 0 is not
            // greater than 0.
            if (a == b || b == c || c == a || !(doubleArea > minDoubleArea))
                return "triangle " + std::to_string(i / 3) + " of sub-mesh " + std::to_string(s) + " is degenerate";
        }
    }
    return {};
}

std::string TriangleMesh::FindFault() const {
    const std::size_t n = positions.size();
    // All six checks run while the list is built; the loop then picks the first fault in this
    // order.
    for (std::string fault : {LengthFault(normals.size(), n, "normals"), LengthFault(uvs.size(), n, "texture coordinates"),
                              LengthFault(boneWeights.size(), n, "bone weights"), FirstNonFinite(positions, "the position"),
                              FirstNonFinite(normals, "the normal"), FirstNonFinite(uvs, "the texture coordinate")})
        if (!fault.empty()) return fault;
    // Every slot is checked, even one with weight 0. Writing !(weight >= 0) instead of weight < 0
    // also catches a weight that is not a number.
    for (std::size_t i = 0; i < boneWeights.size(); ++i)
        for (int slot = 0; slot < BoneWeight::Count; ++slot)
            if (!(boneWeights[i].weight[slot] >= 0) || !std::isfinite(boneWeights[i].weight[slot]) ||
                boneWeights[i].boneIndex[slot] < 0)
                return "the bone weight of vertex " + std::to_string(i) + " is negative or not finite";

    for (std::size_t s = 0; s < subMeshes.size(); ++s) {
        const auto& indices = subMeshes[s];
        const std::string where = " of sub-mesh " + std::to_string(s);
        if (indices.size() % 3 != 0) return "the index count " + std::to_string(indices.size()) + where + " is not a multiple of 3";
        for (std::size_t i = 0; i < indices.size(); ++i)
            if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= n)
                return "index " + std::to_string(indices[i]) + where + " is out of range (" + std::to_string(n) + " vertices)";
    }
    if (std::string degenerate = FindDegenerateTriangle(); !degenerate.empty()) return degenerate;
    // A mesh with no sub-meshes, or only empty ones, passes every loop above, so it needs its own
    // test.
    if (TriangleCount() == 0) return "it has no triangles";
    return {};
}

}  // namespace engine
