/*
 * Gives vertices at the same coordinates one corner id, then counts directed edges between those
 * ids to tell whether a surface is closed. FindOpenEdge reads the ids through the mesh's indices,
 * so its corners must come from WeldCorners on the same positions. Both hash tables here have a
 * power-of-two size and step to the next slot on a clash. They stay at most half full, so a search
 * always meets either its key or an empty slot and ends.
 */
#include "engine/geometry/MeshTopology.h"

#include <bit>
#include <cstdint>

namespace engine {

namespace {

struct PositionKey {
    std::uint32_t x, y, z;
    friend bool operator==(const PositionKey&, const PositionKey&) = default;
};

// Positions are compared by their bits, and the two zeros differ in bits though they are equal as
// floats. Without this a seam at x = 0 could fall apart into two corners.
std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value == 0.0f ? 0.0f : value); }  // -0 is 0

struct PositionHash {
    std::size_t operator()(const PositionKey& k) const {
        // The 64-bit constants widen each product, and the shifts fold high bits down because the
        // caller keeps only the low bits of the hash.
        std::uint64_t h = k.x * 0x9E3779B97F4A7C15ull;
        h ^= (h >> 29) + k.y * 0xBF58476D1CE4E5B9ull;
        h ^= (h >> 31) + k.z * 0x94D049BB133111EBull;
        return static_cast<std::size_t>(h ^ (h >> 32));
    }
};

constexpr std::uint64_t EmptySlot = ~std::uint64_t{0};  // corner ids are never negative

}  // namespace

// Doubles from 16 until there are two slots per expected edge: 100 edges give 256 slots, so that
// many distinct edges never cause a Grow.
EdgeCounter::EdgeCounter(std::size_t edges) {
    std::size_t capacity = 16;
    while (capacity < edges * 2) capacity *= 2;
    _keys.assign(capacity, EmptySlot);
    _counts.assign(capacity, 0);
    _mask = capacity - 1;
}

// Returns the key's slot or, if it is absent, the empty slot where it belongs; callers look at
// _keys to tell which. Entries are never removed, so an empty slot proves absence.
std::size_t EdgeCounter::Slot(std::uint64_t key) const {
    std::size_t slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & _mask;
    while (_keys[slot] != key && _keys[slot] != EmptySlot) slot = (slot + 1) & _mask;
    return slot;
}

int EdgeCounter::Add(int from, int to) {
    const std::uint64_t key = Key(from, to);
    std::size_t slot = Slot(key);
    if (_keys[slot] == EmptySlot) {
        // _used counts distinct edges, not calls. Growing moves the entries and changes the mask,
        // so the slot found before it is stale and has to be looked up again.
        if (++_used * 2 > _keys.size()) {
            Grow();
            slot = Slot(key);
        }
        _keys[slot] = key;
    }
    return ++_counts[slot];
}

int EdgeCounter::Count(int from, int to) const {
    const std::size_t slot = Slot(Key(from, to));
    return _keys[slot] == EmptySlot ? 0 : _counts[slot];
}

void EdgeCounter::Grow() {
    std::vector<std::uint64_t> keys(_keys.size() * 2, EmptySlot);
    std::vector<int> counts(keys.size(), 0);
    keys.swap(_keys);
    counts.swap(_counts);
    // From the swap on, Slot searches the new, empty table, so the mask must match it before the
    // first entry is put back.
    _mask = _keys.size() - 1;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] != EmptySlot) {
            const std::size_t slot = Slot(keys[i]);
            _keys[slot] = keys[i];
            _counts[slot] = counts[i];
        }
}

std::vector<int> WeldCorners(const std::vector<Vector3>& positions, int* cornerCount) {
    // Open addressing over the vertices' own indices: one flat table, no allocation per entry.
    std::size_t capacity = 16;
    while (capacity < positions.size() * 2) capacity *= 2;
    const std::size_t mask = capacity - 1;
    std::vector<int> slots(capacity, -1);  // the first vertex of each corner
    std::vector<PositionKey> keys(positions.size());
    std::vector<int> corners(positions.size());
    int count = 0;
    const PositionHash hash;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Vector3 p = positions[i];
        keys[i] = PositionKey{Bits(p.x), Bits(p.y), Bits(p.z)};
        std::size_t slot = hash(keys[i]) & mask;
        while (slots[slot] >= 0 && !(keys[static_cast<std::size_t>(slots[slot])] == keys[i])) slot = (slot + 1) & mask;
        // An empty slot means a position not seen before, which takes the next id; otherwise the
        // vertex copies the id of the first one there. Positions A, B, A give corners 0, 1, 0 and
        // a count of 2.
        if (slots[slot] < 0) {
            slots[slot] = static_cast<int>(i);
            corners[i] = count++;
        } else {
            corners[i] = corners[static_cast<std::size_t>(slots[slot])];
        }
    }
    if (cornerCount != nullptr) *cornerCount = count;
    return corners;
}

std::string FindOpenEdge(const TriangleMesh& mesh, const std::vector<int>& corners) {
    // Directed edge -> how often it is used. A closed, consistently wound surface has every
    // directed edge once and its reverse once.
    EdgeCounter uses(static_cast<std::size_t>(mesh.TriangleCount()) * 3);
    for (const auto& indices : mesh.subMeshes)
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
            for (int e = 0; e < 3; ++e) {
                const int from = corners[indices[i + e]], to = corners[indices[i + (e + 1) % 3]];
                // Triangle 0, 1, 2 uses 0-1, 1-2 and 2-0, so a neighbour wound the same way uses
                // 1-0. A second 0-1 means a flipped neighbour, a repeated triangle or more than
                // two triangles on the edge.
                if (uses.Add(from, to) > 1) {
                    const Vector3 a = mesh.positions[indices[i + e]];
                    return "the edge at (" + std::to_string(a.x) + ", " + std::to_string(a.y) + ", " + std::to_string(a.z) +
                           ") is used twice the same way (a flipped or repeated triangle)";
                }
            }
    // A second pass, because the reverse of an edge may belong to a later triangle or another
    // sub-mesh and is only sure to be counted once all are in.
    for (const auto& indices : mesh.subMeshes)
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
            for (int e = 0; e < 3; ++e) {
                const int from = corners[indices[i + e]], to = corners[indices[i + (e + 1) % 3]];
                if (uses.Count(to, from) == 0) {
                    const Vector3 a = mesh.positions[indices[i + e]];
                    return "the edge at (" + std::to_string(a.x) + ", " + std::to_string(a.y) + ", " + std::to_string(a.z) +
                           ") is open (the surface is not closed)";
                }
            }
    return {};
}

}  // namespace engine
