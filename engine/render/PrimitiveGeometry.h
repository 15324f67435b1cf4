#pragma once
// The triangles of the primitive shapes, in the editor's sizes: a unit box, a sphere of
// diameter 1, a capsule and a cylinder of diameter 1 and height 2 along Y, a 10 x 10 plane on
// XZ facing +Y; and of run-time meshes. Positions, normals and texture coordinates per vertex.
#include <cstdint>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"

namespace engine {

struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
};

struct MeshGeometry {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // three a triangle
};

MeshGeometry BuildPrimitive(PrimitiveMesh shape);
// Normals missing or not one per vertex: each triangle gets its own flat normal.
MeshGeometry BuildFromMesh(const Mesh& mesh);

}  // namespace engine
