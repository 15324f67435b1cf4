#pragma once
// Closed, outward-wound test meshes for the geometry tests and benchmarks: prisms (boxes, an
// L-shaped block) and solids of revolution (sphere, capsule). Every flat face has its own
// vertices, as a content mesh with hard edges has, so corners are split across seams; the
// seams of the solids of revolution repeat positions bit for bit, as the surface must.
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/geometry/TriangleMesh.h"
#include "engine/math/Mathf.h"

namespace meshshapes {

using engine::TriangleMesh;
using engine::Vector2;
using engine::Vector3;

inline void AddVertex(TriangleMesh& mesh, Vector3 p, Vector3 n, Vector2 uv) {
    mesh.positions.push_back(p);
    mesh.normals.push_back(n);
    mesh.uvs.push_back(uv);
}

// The outline counter-clockwise in x/y, extruded from z = 0 to z = depth; `fan` triangulates
// the outline (counter-clockwise triples of outline indices).
inline TriangleMesh Prism(const char* name, const std::vector<Vector2>& outline, const std::vector<std::array<int, 3>>& fan, float depth) {
    TriangleMesh mesh;
    mesh.name = name;
    mesh.subMeshes.resize(2);  // sides, then the two ends
    const int n = static_cast<int>(outline.size());
    for (int k = 0; k < n; ++k) {
        const Vector2 a = outline[k], b = outline[(k + 1) % n];
        const Vector3 normal = Vector3(b.y - a.y, a.x - b.x, 0).Normalized();
        const int base = mesh.VertexCount();
        const float length = (b - a).Magnitude();
        AddVertex(mesh, {a.x, a.y, 0}, normal, {0, 0});
        AddVertex(mesh, {b.x, b.y, 0}, normal, {length, 0});
        AddVertex(mesh, {b.x, b.y, depth}, normal, {length, depth});
        AddVertex(mesh, {a.x, a.y, depth}, normal, {0, depth});
        mesh.subMeshes[0].insert(mesh.subMeshes[0].end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    for (int end = 0; end < 2; ++end) {
        const float z = end == 0 ? 0 : depth;
        const Vector3 normal(0, 0, end == 0 ? -1.0f : 1.0f);
        const int base = mesh.VertexCount();
        for (const Vector2 p : outline) AddVertex(mesh, {p.x, p.y, z}, normal, p);
        for (const auto& t : fan) {
            if (end == 0) mesh.subMeshes[1].insert(mesh.subMeshes[1].end(), {base + t[0], base + t[2], base + t[1]});
            else mesh.subMeshes[1].insert(mesh.subMeshes[1].end(), {base + t[0], base + t[1], base + t[2]});
        }
    }
    return mesh;
}

// The box from min to max.
inline TriangleMesh Box(Vector3 min, Vector3 max) {
    TriangleMesh mesh = Prism("Box", {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}}, {{0, 1, 2}, {0, 2, 3}}, max.z - min.z);
    for (Vector3& p : mesh.positions) p.z += min.z;
    return mesh;
}

// An L: a 3 x 1 foot along x and a 1 x 3 upright along y, one deep. Volume 5.
inline TriangleMesh LShape() {
    return Prism("L", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}}, 1);
}

// A solid of revolution about the y axis. The profile runs from the top pole to the bottom
// pole (radius 0 at both), each point with its radius, height and the profile normal's
// (radial, vertical) parts.
struct ProfilePoint {
    float radius, y, normalRadial, normalY;
};

inline TriangleMesh Lathe(const char* name, const std::vector<ProfilePoint>& profile, int segments) {
    TriangleMesh mesh;
    mesh.name = name;
    mesh.subMeshes.resize(1);
    const int rings = static_cast<int>(profile.size());
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j <= segments; ++j) {
            // j == segments repeats j == 0 (the texture seam) with the same position bits.
            const float angle = 2 * engine::Pi * static_cast<float>(j % segments) / static_cast<float>(segments);
            const float c = std::cos(angle), s = std::sin(angle);
            const ProfilePoint& p = profile[i];
            AddVertex(mesh, {p.radius * c, p.y, p.radius * s}, Vector3(p.normalRadial * c, p.normalY, p.normalRadial * s).Normalized(),
                      {static_cast<float>(j) / static_cast<float>(segments), static_cast<float>(i) / static_cast<float>(rings - 1)});
        }
    const auto at = [&](int i, int j) { return i * (segments + 1) + j; };
    auto& indices = mesh.subMeshes[0];
    for (int i = 0; i + 1 < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            const int a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
            if (profile[i].radius > 0) indices.insert(indices.end(), {a, b, d});
            if (profile[i + 1].radius > 0) indices.insert(indices.end(), {b, c, d});
        }
    return mesh;
}

// A sphere of radius r at the origin: 2 * segments * (rings - 2) triangles.
inline TriangleMesh Sphere(float r, int segments, int rings) {
    std::vector<ProfilePoint> profile;
    for (int i = 0; i < rings; ++i) {
        const float theta = engine::Pi * static_cast<float>(i) / static_cast<float>(rings - 1);
        const float s = i == 0 || i == rings - 1 ? 0.0f : std::sin(theta);
        profile.push_back({r * s, r * std::cos(theta), s, std::cos(theta)});
    }
    return Lathe("Sphere", profile, segments);
}

// Two hemispheres of radius r joined by a cylinder of the given height, centred at the origin.
inline TriangleMesh Capsule(float r, float height, int segments, int ringsPerCap) {
    std::vector<ProfilePoint> profile;
    for (int half = 0; half < 2; ++half)
        for (int i = 0; i < ringsPerCap; ++i) {
            const int k = half == 0 ? i : ringsPerCap - 1 - i;
            const float theta = 0.5f * engine::Pi * static_cast<float>(k) / static_cast<float>(ringsPerCap - 1);
            const float s = k == 0 ? 0.0f : std::sin(theta), c = std::cos(theta);
            profile.push_back(half == 0 ? ProfilePoint{r * s, r * c + 0.5f * height, s, c} : ProfilePoint{r * s, -r * c - 0.5f * height, s, -c});
        }
    return Lathe("Capsule", profile, segments);
}

}  // namespace meshshapes
