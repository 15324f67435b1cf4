/*
 * Builds vertex and index lists for the primitive shapes and for run-time meshes. Round shapes are
 * profiles swept around Y by Lathe, with Disc closing the cylinder's ends; the box and the plane
 * are laid out directly. Every triangle is wound clockwise seen from its front, in a left-handed
 * space, and each helper appends to the geometry it is given, offsetting its indices by the
 * vertices already there.
 */
#include "engine/render/PrimitiveGeometry.h"

#include <cmath>


namespace engine {
namespace {

constexpr int Segments = 24;  // around the Y axis
constexpr float Pi = 3.14159265358979f;

void Push(MeshGeometry& g, Vector3 p, Vector3 n, float u, float v) {
    g.vertices.push_back(MeshVertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {u, v}});
}

// Splits a quad into two triangles along its a-c diagonal. The corners must come clockwise seen
// from the front, since both triangles inherit that order.
void Quad(MeshGeometry& g, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    g.indices.insert(g.indices.end(), {a, b, c, a, c, d});
}

MeshGeometry Box() {
    MeshGeometry g;
    const Vector3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Each face gets four vertices of its own, because a corner shared by three faces would need
    // three normals.
    for (const Vector3& n : axes) {
        // Two axes across the face, so that (u, v) turn clockwise seen from outside.
        const Vector3 u = std::fabs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        // For the +X face, u is +Y and v is X x Y = +Z. The corners then run from (0.5, -0.5,
        // -0.5) up to (0.5, 0.5, -0.5), across to (0.5, 0.5, 0.5) and down again.
        const Vector3 v = Vector3::Cross(n, u);
        const auto base = static_cast<std::uint32_t>(g.vertices.size());
        Push(g, n * 0.5f - u * 0.5f - v * 0.5f, n, 0, 0);
        Push(g, n * 0.5f + u * 0.5f - v * 0.5f, n, 1, 0);
        Push(g, n * 0.5f + u * 0.5f + v * 0.5f, n, 1, 1);
        Push(g, n * 0.5f - u * 0.5f + v * 0.5f, n, 0, 1);
        Quad(g, base, base + 1, base + 2, base + 3);
    }
    return g;
}

// A surface of revolution around Y through the profile's points (radius, height) with their
// normals in the (radius, height) plane.
struct ProfilePoint {
    float radius, y, normalRadius, normalY;
};

// Sweeps the profile around Y, one row of vertices per point. The points must run from bottom to
// top, or the triangles would face inwards, and there must be at least two, since the v coordinate
// divides by their count less one.
void Lathe(MeshGeometry& g, const std::vector<ProfilePoint>& profile) {
    const auto base = static_cast<std::uint32_t>(g.vertices.size());
    for (std::size_t i = 0; i < profile.size(); ++i) {
        const ProfilePoint& p = profile[i];
        // Runs through Segments inclusive: the last column repeats the first one's position but
        // has u = 1 instead of 0, so a texture closes at the seam rather than running backwards.
        for (int s = 0; s <= Segments; ++s) {
            const float angle = 2 * Pi * static_cast<float>(s) / Segments;
            const float c = std::cos(angle), sn = std::sin(angle);
            Push(g, {p.radius * c, p.y, p.radius * sn}, {p.normalRadius * c, p.normalY, p.normalRadius * sn},
                 static_cast<float>(s) / Segments, static_cast<float>(i) / static_cast<float>(profile.size() - 1));
        }
    }
    // A row is 25 vertices for 24 segments, so vertex s of row i sits at base + i * 25 + s.
    const std::uint32_t row = Segments + 1;
    for (std::uint32_t i = 0; i + 1 < profile.size(); ++i)
        for (std::uint32_t s = 0; s < Segments; ++s)
            Quad(g, base + i * row + s, base + (i + 1) * row + s, base + (i + 1) * row + s + 1, base + i * row + s + 1);
}

MeshGeometry Sphere() {
    MeshGeometry g;
    std::vector<ProfilePoint> profile;
    constexpr int Rings = 16;
    for (int r = 0; r <= Rings; ++r) {
        const float polar = Pi * static_cast<float>(r) / Rings;  // 0 at the bottom pole
        // The normal is the point's direction from the centre, and half of it is the position.
        // Ring 0 gives height -0.5, ring 8 the equator with radius 0.5, ring 16 height 0.5.
        const float ny = -std::cos(polar), nr = std::sin(polar);
        profile.push_back({0.5f * nr, 0.5f * ny, nr, ny});
    }
    Lathe(g, profile);
    return g;
}

// The bottom dome ends at radius 0.5, height -0.5, and the top one starts at radius 0.5, height
// 0.5. Both points stay in the profile, so Lathe joins them into the straight wall between the
// domes.
MeshGeometry Capsule() {
    MeshGeometry g;
    std::vector<ProfilePoint> profile;
    constexpr int Rings = 8;
    for (int r = 0; r <= Rings; ++r) {  // the bottom dome, pole to equator
        const float polar = Pi / 2 * static_cast<float>(r) / Rings;
        profile.push_back({0.5f * std::sin(polar), -0.5f - 0.5f * std::cos(polar), std::sin(polar), -std::cos(polar)});
    }
    for (int r = 0; r <= Rings; ++r) {  // the top dome, equator to pole
        const float polar = Pi / 2 * static_cast<float>(r) / Rings;
        profile.push_back({0.5f * std::cos(polar), 0.5f + 0.5f * std::sin(polar), std::cos(polar), std::sin(polar)});
    }
    Lathe(g, profile);
    return g;
}

// A fan around a centre vertex. Rim vertex s is centre + 1 + s, and the last triangle, s = 23,
// reaches centre + 25, the repeated first rim point.
void Disc(MeshGeometry& g, float y, float normalY) {
    const auto centre = static_cast<std::uint32_t>(g.vertices.size());
    Push(g, {0, y, 0}, {0, normalY, 0}, 0.5f, 0.5f);
    for (int s = 0; s <= Segments; ++s) {
        const float angle = 2 * Pi * static_cast<float>(s) / Segments;
        Push(g, {0.5f * std::cos(angle), y, 0.5f * std::sin(angle)}, {0, normalY, 0}, 0.5f + 0.5f * std::cos(angle),
             0.5f + 0.5f * std::sin(angle));
    }
    for (std::uint32_t s = 0; s < Segments; ++s) {
        // Rising angles turn from +X towards +Z, which is anticlockwise seen from above, so an
        // upward disc takes its rim points in reverse.
        if (normalY > 0) {
            g.indices.insert(g.indices.end(), {centre, centre + 2 + s, centre + 1 + s});
        } else {
            g.indices.insert(g.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
        }
    }
}

MeshGeometry Cylinder() {
    MeshGeometry g;
    // The wall's normals are horizontal and the discs bring their own rim vertices with vertical
    // ones, which keeps the edges sharp.
    Lathe(g, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}});
    Disc(g, 1, 1);
    Disc(g, -1, -1);
    return g;
}

MeshGeometry Plane() {
    MeshGeometry g;
    constexpr int Cells = 10;
    for (int z = 0; z <= Cells; ++z)
        for (int x = 0; x <= Cells; ++x)
            Push(g, {static_cast<float>(x) - 5, 0, static_cast<float>(z) - 5}, {0, 1, 0}, static_cast<float>(x) / Cells,
                 static_cast<float>(z) / Cells);
    for (std::uint32_t z = 0; z < Cells; ++z)
        for (std::uint32_t x = 0; x < Cells; ++x) {
            // Rows hold 11 vertices, so the neighbour one row on is a + 11. The last cell has a =
            // 9 * 11 + 9 = 108 and its far corner is 120, the last of the 121 vertices.
            const std::uint32_t a = z * (Cells + 1) + x;
            Quad(g, a, a + Cells + 1, a + Cells + 2, a + 1);
        }
    return g;
}

}  // namespace

MeshGeometry BuildPrimitive(PrimitiveMesh shape) {
    switch (shape) {
        case PrimitiveMesh::Box: return Box();
        case PrimitiveMesh::Sphere: return Sphere();
        case PrimitiveMesh::Capsule: return Capsule();
        case PrimitiveMesh::Cylinder: return Cylinder();
        case PrimitiveMesh::Plane: return Plane();
    }
    // Reached only by a value outside the enumeration, which gets a box.
    return Box();
}

MeshGeometry BuildFromMesh(const Mesh& mesh) {
    MeshGeometry g;
    const auto& vertices = mesh.Vertices();
    const auto& normals = mesh.Normals();
    const auto& triangles = mesh.Triangles();
    // One normal per vertex lets triangles share vertices, so the mesh's indices are used
    // unchanged. Texture coordinates are all 0, as a Mesh holds none.
    if (normals.size() == vertices.size()) {
        for (std::size_t i = 0; i < vertices.size(); ++i) Push(g, vertices[i], normals[i], 0, 0);
        g.indices = triangles;
        return g;
    }
    // A flat normal belongs to one triangle, so vertices are not shared: 8 vertices with 12
    // triangles become 36. The lookups stay in range because Mesh checks its indices and drops
    // them when its vertices change.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const Vector3 a = vertices[triangles[t]], b = vertices[triangles[t + 1]], c = vertices[triangles[t + 2]];
        // Clockwise seen from the front in a left-handed space: this cross product faces out.
        const Vector3 n = Vector3::Cross(b - a, c - a).Normalized();
        const auto base = static_cast<std::uint32_t>(g.vertices.size());
        Push(g, a, n, 0, 0);
        Push(g, b, n, 0, 0);
        Push(g, c, n, 0, 0);
        g.indices.insert(g.indices.end(), {base, base + 1, base + 2});
    }
    return g;
}

}  // namespace engine
