#include "engine/geometry/MeshTopology.h"

#include <bit>
#include <cstdint>
#include <unordered_map>

namespace engine {

namespace {

struct PositionKey {
    std::uint32_t x, y, z;
    friend bool operator==(const PositionKey&, const PositionKey&) = default;
};

std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value == 0.0f ? 0.0f : value); }  // -0 is 0

struct PositionHash {
    std::size_t operator()(const PositionKey& k) const {
        std::uint64_t h = k.x * 0x9E3779B97F4A7C15ull;
        h ^= (h >> 29) + k.y * 0xBF58476D1CE4E5B9ull;
        h ^= (h >> 31) + k.z * 0x94D049BB133111EBull;
        return static_cast<std::size_t>(h ^ (h >> 32));
    }
};

std::uint64_t EdgeKey(int from, int to) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(from)) << 32) | static_cast<std::uint32_t>(to);
}

}  // namespace

std::vector<int> WeldCorners(const std::vector<Vector3>& positions, int* cornerCount) {
    std::unordered_map<PositionKey, int, PositionHash> ids;
    ids.reserve(positions.size());
    std::vector<int> corners(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Vector3 p = positions[i];
        corners[i] = ids.try_emplace(PositionKey{Bits(p.x), Bits(p.y), Bits(p.z)}, static_cast<int>(ids.size())).first->second;
    }
    if (cornerCount != nullptr) *cornerCount = static_cast<int>(ids.size());
    return corners;
}

std::string FindOpenEdge(const TriangleMesh& mesh, const std::vector<int>& corners) {
    // Directed edge -> how often it is used. A closed, consistently wound surface has every
    // directed edge once and its reverse once.
    std::unordered_map<std::uint64_t, int> uses;
    uses.reserve(static_cast<std::size_t>(mesh.TriangleCount()) * 3);
    for (const auto& indices : mesh.subMeshes)
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
            for (int e = 0; e < 3; ++e) {
                const int from = corners[indices[i + e]], to = corners[indices[i + (e + 1) % 3]];
                if (++uses[EdgeKey(from, to)] > 1) {
                    const Vector3 a = mesh.positions[indices[i + e]];
                    return "the edge at (" + std::to_string(a.x) + ", " + std::to_string(a.y) + ", " + std::to_string(a.z) +
                           ") is used twice the same way (a flipped or repeated triangle)";
                }
            }
    for (const auto& indices : mesh.subMeshes)
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
            for (int e = 0; e < 3; ++e) {
                const int from = corners[indices[i + e]], to = corners[indices[i + (e + 1) % 3]];
                if (uses.find(EdgeKey(to, from)) == uses.end()) {
                    const Vector3 a = mesh.positions[indices[i + e]];
                    return "the edge at (" + std::to_string(a.x) + ", " + std::to_string(a.y) + ", " + std::to_string(a.z) +
                           ") is open (the surface is not closed)";
                }
            }
    return {};
}

}  // namespace engine
