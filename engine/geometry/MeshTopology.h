#pragma once
// Which vertices are one corner of the surface and whether the surface is closed. Vertices
// at exactly the same position are one corner (a texture seam or a hard edge splits a corner
// into several vertices with other normals or texture coordinates, never moves it), so
// closedness is judged on corners, not on vertex indices.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry/TriangleMesh.h"

namespace engine {

// Directed edges between corners (from, to), counted. Open addressing in one flat array: the
// node-per-entry hash map it replaced spent half of a 2,000-triangle cut in malloc and free.
class EdgeCounter {
public:
    // Room for `edges` distinct edges without growing.
    explicit EdgeCounter(std::size_t edges);
    // Counts the edge once more; returns its count.
    int Add(int from, int to);
    int Count(int from, int to) const;

private:
    static std::uint64_t Key(int from, int to) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(from)) << 32) | static_cast<std::uint32_t>(to);
    }
    std::size_t Slot(std::uint64_t key) const;
    void Grow();
    std::vector<std::uint64_t> _keys;
    std::vector<int> _counts;
    std::size_t _mask = 0;
    std::size_t _used = 0;
};

// For each vertex the id of its corner, 0..count-1, numbered in order of first appearance.
std::vector<int> WeldCorners(const std::vector<Vector3>& positions, int* cornerCount = nullptr);

// Empty when every edge of the surface (over all sub-meshes together) is used once in each
// direction by exactly two triangles; else one line naming the first edge that is open, used
// more often, or used twice the same way (a flipped triangle).
std::string FindOpenEdge(const TriangleMesh& mesh, const std::vector<int>& corners);

}  // namespace engine
