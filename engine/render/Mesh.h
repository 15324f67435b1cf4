#pragma once
// A mesh built at run time (a sliced piece, a generated shape): triangles over vertices with
// normals, in the object's space. The renderer uploads a mesh again when its version changes;
// a mesh whose normals do not match its vertices is drawn with flat normals, and triangles
// naming a vertex that does not exist are refused (one error line, the mesh left as it was).
#include <cstdint>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/math/Vector3.h"

namespace engine {

class Mesh : public Asset {
    ENGINE_CLASS(Mesh, Asset)

public:
    const std::vector<Vector3>& Vertices() const { return _vertices; }
    const std::vector<Vector3>& Normals() const { return _normals; }
    const std::vector<std::uint32_t>& Triangles() const { return _triangles; }
    // Clears the triangles too, since they may name vertices no longer there.
    void SetVertices(std::vector<Vector3> vertices);
    void SetNormals(std::vector<Vector3> normals);
    // Three indices a triangle, clockwise seen from the front (the engine's left-handed way).
    bool SetTriangles(std::vector<std::uint32_t> triangles);
    // Goes up with every change.
    std::uint64_t Version() const { return _version; }

private:
    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<std::uint32_t> _triangles;
    std::uint64_t _version = 0;
};

}  // namespace engine
