/*
 * Takes over whole arrays of mesh data and raises the version with each accepted one. Indices are
 * checked against the vertices held at that moment, so vertices must be set before triangles.
 */
#include "engine/render/Mesh.h"

#include "engine/log/Log.h"

namespace engine {

ENGINE_REGISTER(Mesh);

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    _vertices = std::move(vertices);
    _triangles.clear();
    ++_version;
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    _normals = std::move(normals);
    ++_version;
}

// Both checks finish before anything is stored, so a refused list changes neither triangles nor
// version. Seven indices, for instance, leave one over and are refused.
bool Mesh::SetTriangles(std::vector<std::uint32_t> triangles) {
    if (triangles.size() % 3 != 0) {
        LogError("Mesh " + GetName() + ": " + std::to_string(triangles.size()) +
                 " triangle indices are not whole triangles; the triangles are kept as they were");
        return false;
    }
    for (std::uint32_t index : triangles)
        if (index >= _vertices.size()) {
            LogError("Mesh " + GetName() + ": a triangle names vertex " + std::to_string(index) + " of " +
                     std::to_string(_vertices.size()) + "; the triangles are kept as they were");
            return false;
        }
    _triangles = std::move(triangles);
    ++_version;
    return true;
}

}  // namespace engine
