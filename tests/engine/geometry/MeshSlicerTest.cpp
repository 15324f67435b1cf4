/*
 * Cuts closed meshes with SliceMesh and judges the halves by measures of its own: directed edge
 * counts, signed volumes and distances from the plane. ExpectSoundHalf gathers these checks for
 * one half, and the shape table sends both halves of a first cut, and those of a second cut
 * through each of them, through it. The other tests cover known volumes, blended vertex
 * attributes, planes that cut nothing, cuts on several threads and refused input. Only the refused
 * input needs the runtime fixture, since it counts logged errors.
 */
#include "engine/geometry/MeshSlicer.h"

#include <cmath>
#include <limits>
#include <map>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/MeshShapes.h"
#include "tests/support/RuntimeFixture.h"

namespace engine {
namespace {

using meshshapes::Box;

// Counted on positions, independently of the slicer's own corner welding: every directed edge
// once, and its reverse once.
::testing::AssertionResult IsClosed(const TriangleMesh& mesh) {
    // Keyed on exact coordinates, so vertices that share a position but differ in normal or
    // texture coordinate count as one corner. Positions that differ by a rounding step stay apart
    // and show up as an open edge.
    std::map<std::tuple<float, float, float>, int> corner;
    const auto id = [&](int v) {
        const Vector3 p = mesh.positions[v];
        // A new position gets the number of corners known so far as its id; a known one keeps the
        // id it had.
        return corner.try_emplace({p.x, p.y, p.z}, static_cast<int>(corner.size())).first->second;
    };
    // Edges from all sub-meshes go into one map, because an edge may join a side triangle to a cap
    // triangle. The key is directed: (3, 7) and (7, 3) are counted separately.
    std::map<std::pair<int, int>, int> uses;
    for (const auto& indices : mesh.subMeshes)
        for (std::size_t i = 0; i < indices.size(); i += 3)
            for (int e = 0; e < 3; ++e) ++uses[{id(indices[i + e]), id(indices[i + (e + 1) % 3])}];
    for (const auto& [edge, count] : uses) {
        // Looked up with find, since indexing would add an entry for a missing reverse while the
        // loop is walking the map.
        const auto reverse = uses.find({edge.second, edge.first});
        if (count != 1 || reverse == uses.end() || reverse->second != 1)
            return ::testing::AssertionFailure() << mesh.name << ": edge " << edge.first << "-" << edge.second << " used " << count
                                                 << " times, its reverse " << (reverse == uses.end() ? 0 : reverse->second);
    }
    return ::testing::AssertionSuccess();
}

// Adds the signed volumes of the tetrahedra between the origin and each triangle, so it holds only
// for a closed mesh. For a 2 x 2 x 2 box centred on the origin each of the 12 triangles adds 2 x
// area 2 x distance 1 = 4, and 48 / 6 = 8.
double Volume(const TriangleMesh& mesh) {
    double volume = 0;
    for (const auto& indices : mesh.subMeshes)
        for (std::size_t i = 0; i < indices.size(); i += 3) {
            const Vector3 a = mesh.positions[indices[i]], b = mesh.positions[indices[i + 1]], c = mesh.positions[indices[i + 2]];
            volume += Vector3::Dot(a, Vector3::Cross(b, c));
        }
    return volume / 6;
}

// The furthest any point lies on the side `sign` of the plane; negative when they all lie on the
// other side. An empty list gives minus infinity, which passes any upper limit, so callers check
// for emptiness separately.
float MaxDistance(const std::vector<Vector3>& points, const Plane& plane, float sign) {
    float worst = -std::numeric_limits<float>::infinity();
    for (Vector3 p : points) worst = std::max(worst, sign * plane.GetDistanceToPoint(p));
    return worst;
}

// The three low bits of k choose the sign along x, y and z: k = 5 is binary 101 and gives +x, -y,
// +z.
std::vector<Vector3> BoxCorners(const ColliderBox& box) {
    std::vector<Vector3> corners;
    for (int k = 0; k < 8; ++k) {
        const Vector3 local((k & 1 ? 0.5f : -0.5f) * box.size.x, (k & 2 ? 0.5f : -0.5f) * box.size.y, (k & 4 ? 0.5f : -0.5f) * box.size.z);
        // Rotate first, then move to the centre; ExpectSoundHalf undoes the two in the opposite
        // order.
        corners.push_back(box.center + box.rotation * local);
    }
    return corners;
}

// Everything a cut promises about one half, for a half of `plane` on the side `sign`.
void ExpectSoundHalf(const MeshHalf& half, const Plane& plane, float sign, float tolerance) {
    EXPECT_TRUE(IsClosed(half.mesh));
    EXPECT_EQ(half.mesh.FindFault(), "");
    // A positive volume also shows that the triangles still wind outwards, as an inside-out half
    // would come out negative.
    EXPECT_GT(Volume(half.mesh), 0);
    // No triangle reaches across the plane: every vertex is on this half's side.
    EXPECT_LE(MaxDistance(half.mesh.positions, plane, -sign), tolerance) << half.mesh.name;
    // In a helper, ASSERT returns from the helper alone; the calling test goes on with its next
    // line.
    ASSERT_FALSE(half.cutEdges.empty());
    for (const CutEdgeLoop& loop : half.cutEdges) {
        EXPECT_GE(loop.vertices.size(), 3u);
        // The two calls with opposite signs together limit the distance to the plane on either
        // side.
        EXPECT_LE(MaxDistance(loop.vertices, plane, 1), tolerance);
        EXPECT_LE(MaxDistance(loop.vertices, plane, -1), tolerance);
        EXPECT_EQ(loop.normals.size(), loop.vertices.size());
        // The negative half (sign -1) has its cap facing along the plane's normal, the positive
        // half against it.
        EXPECT_TRUE(Vector3::NearlyEqual(loop.capNormal, plane.normal * -sign));
    }
    // The cap is the last sub-mesh; its normals face away from the half.
    const auto& cap = half.mesh.subMeshes[half.CapSubMesh()];
    ASSERT_FALSE(cap.empty());
    for (int v : cap) EXPECT_TRUE(Vector3::NearlyEqual(half.mesh.normals[v], plane.normal * -sign));
    // The bounds are widened by the tolerance, half of it on each side, so that a vertex lying
    // exactly on their surface isn't lost to rounding.
    for (Vector3 p : half.mesh.positions) EXPECT_TRUE(Bounds(half.bounds.center, half.bounds.Size() + Vector3::One() * tolerance).Contains(p));
    // The collider box holds the half and stays on its side of the cut.
    const ColliderBox& box = half.collider;
    for (Vector3 p : half.mesh.positions) {
        // The conjugate of a unit rotation is its inverse, so this takes the vertex into the box's
        // own axes, where half the size is the limit along each.
        const Vector3 local = box.rotation.Conjugate() * (p - box.center);
        EXPECT_LE(std::fabs(local.x), 0.5f * box.size.x + tolerance);
        EXPECT_LE(std::fabs(local.y), 0.5f * box.size.y + tolerance);
        EXPECT_LE(std::fabs(local.z), 0.5f * box.size.z + tolerance);
    }
    // Holding every vertex isn't enough, as a box that is far too large would do that too; its
    // corners may not reach over the cut.
    EXPECT_LE(MaxDistance(BoxCorners(box), plane, -sign), tolerance);
}

// One row of the shape table: a closed mesh, its first cut with the number of outlines expected,
// and a second plane that has to cut both halves of the first.
struct ShapeCase {
    const char* what;
    TriangleMesh mesh;
    Plane plane;
    std::size_t loops;  // on each half
    Plane again;        // cuts each half a second time
};

std::vector<ShapeCase> ShapeCases() {
    const Plane slanted(Vector3(0.3f, 1, -0.2f), Vector3(0.1f, 0.2f, 0.05f));
    // Many rows aim at vertices and edges on purpose. The plane through three corners is x + y + z
    // = 1, which holds (1, 1, -1), (1, -1, 1) and (-1, 1, 1); the row a hair off them moves the
    // sum to 0.9997558.
    return {
        {"box across", Box({-1, -1, -1}, {1, 1, 1}), Plane(Vector3::Up(), 0.25f), 1, Plane(Vector3::Right(), 0.1f)},
        {"box slanted", Box({-1, -1, -1}, {1, 1, 1}), slanted, 1, Plane(Vector3(1, 0, 1), Vector3::Zero())},
        {"box through three corners", Box({-1, -1, -1}, {1, 1, 1}), Plane(Vector3::One(), Vector3(1, 1, -1)), 1, Plane(Vector3::Up(), 0.0f)},
        {"box along two edges and its ends' diagonals", Box({-1, -1, -1}, {1, 1, 1}), Plane(Vector3(1, -1, 0), Vector3::Zero()), 1, Plane(Vector3::Forward(), 0.3f)},
        {"box along two other edges", Box({-1, -1, -1}, {1, 1, 1}), Plane(Vector3(1, 1, 0), Vector3::Zero()), 1, slanted},
        {"sphere across", meshshapes::Sphere(1, 16, 9), Plane(Vector3::Up(), 0.1f), 1, Plane(Vector3::Right(), 0.2f)},
        {"sphere through its equator's vertices", meshshapes::Sphere(1, 16, 9), Plane(Vector3::Up(), 0.0f), 1, slanted},
        {"sphere slanted off centre", meshshapes::Sphere(1, 16, 9), Plane(Vector3(1, 2, 3), Vector3(0.2f, 0.3f, 0.1f)), 1, Plane(Vector3::Up(), 0.1f)},
        {"capsule across its middle", meshshapes::Capsule(0.5f, 2, 12, 5), Plane(Vector3::Up(), 0.3f), 1, Plane(Vector3(1, 1, 0), Vector3::Zero())},
        {"capsule lengthwise", meshshapes::Capsule(0.5f, 2, 12, 5), Plane(Vector3::Right(), Vector3(0.05f, 0, 0)), 1, Plane(Vector3::Up(), 0.5f)},
        {"L across both legs", meshshapes::LShape(), Plane(Vector3(1, 1, 0), Vector3(1.25f, 1.25f, 0)), 2, Plane(Vector3::Forward(), -0.5f)},
        // Planes that once left triangles of no area or a doubled edge in a half cut again.
        {"box a hair off three corners", Box({-1, -1, -1}, {1, 1, 1}), Plane(Vector3::One(), Vector3(1, 1, -1.0002442f)), 1, Plane(Vector3::Right(), 0.0f)},
        {"sphere cut again across its cap", meshshapes::Sphere(1, 12, 7), Plane(Vector3(0.3f, 1, -0.199424f), Vector3(0.1f, 0.2f, 0.05f)), 1, Plane(Vector3::Forward(), 0.0f)},
        {"sphere a hair off its equator", meshshapes::Sphere(1, 12, 7), Plane(Vector3(0, -0.448528f, -0.893769f), -3.95073e-05f), 1, Plane(Vector3::Back(), 0.0f)},
        {"L along the top of its foot", meshshapes::LShape(), Plane(Vector3::Up(), Vector3(0, 1, 0)), 1, Plane(Vector3::Right(), Vector3(0.5f, 0, 0))},
    };
}

// Each row is cut once, both halves are checked, and then each half is cut and checked in the same
// way.
TEST(MeshSlicer, HalvesOfEveryShapeAreClosedAndAddUpAndCutAgain) {
    for (const ShapeCase& c : ShapeCases()) {
        SCOPED_TRACE(c.what);
        // The shape itself is checked first, since neither its volume nor its halves would mean
        // much if it were open.
        ASSERT_TRUE(IsClosed(c.mesh));
        const double whole = Volume(c.mesh);
        // A cut may move the plane by 2e-4 of the size to keep clear of float coincidences.
        const float tolerance = 3e-4f * c.mesh.ComputeBounds().Size().Magnitude();
        const SliceResult result = SliceMesh(c.mesh, c.plane);
        // ASSERT ends the whole test here, so the rows after a failed cut aren't run.
        ASSERT_TRUE(result.IsCut()) << result.error;
        ExpectSoundHalf(result.negative, c.plane, -1, tolerance);
        ExpectSoundHalf(result.positive, c.plane, 1, tolerance);
        // Both halves are bounded by the same outlines, so the number is the same on each side.
        EXPECT_EQ(result.negative.cutEdges.size(), c.loops);
        EXPECT_EQ(result.positive.cutEdges.size(), c.loops);
        // A cap has no thickness, and a slightly moved plane only shifts volume from one half to
        // the other, so the sum must still match the whole.
        EXPECT_NEAR(Volume(result.negative.mesh) + Volume(result.positive.mesh), whole, 1e-4 * whole);

        for (const MeshHalf* half : {&result.negative, &result.positive}) {
            const double part = Volume(half->mesh);
            // The input now contains the cap of the first cut. SliceMesh refuses open or
            // degenerate meshes, so a flaw left by that cut would surface here.
            const SliceResult again = SliceMesh(half->mesh, c.again);
            ASSERT_TRUE(again.IsCut()) << again.error;
            ExpectSoundHalf(again.negative, c.again, -1, tolerance);
            ExpectSoundHalf(again.positive, c.again, 1, tolerance);
            // The sum is compared with this half's own volume, but the margin is taken from the
            // whole shape, so a thin half isn't held to a tighter limit.
            EXPECT_NEAR(Volume(again.negative.mesh) + Volume(again.positive.mesh), part, 1e-4 * whole);
        }
    }
}

// Uses an L of volume 5, so the expected volumes are plain numbers: 3 + 2 for the cut above the
// foot and 2 + 3 for the cut across both legs.
TEST(MeshSlicer, KnownCutsGiveKnownVolumesAndOutlines) {
    // The L cut level with the top of its foot: the foot's top face lies in the plane and stays
    // with the foot, the upright above gets a 1 x 1 cap.
    const SliceResult atFoot = SliceMesh(meshshapes::LShape(), Plane(Vector3::Up(), Vector3(0, 1, 0)));
    ASSERT_TRUE(atFoot.IsCut());
    EXPECT_NEAR(Volume(atFoot.negative.mesh), 3.0, 1e-5);
    EXPECT_NEAR(Volume(atFoot.positive.mesh), 2.0, 1e-5);
    // The L's two tips on one side, its corner on the other: two outlines each, in opposite order.
    const SliceResult tips = SliceMesh(meshshapes::LShape(), Plane(Vector3(1, 1, 0), Vector3(1.25f, 1.25f, 0)));
    ASSERT_TRUE(tips.IsCut());
    // Checked with ASSERT because the first outline is indexed below. The plane is x + y = 2.5,
    // with both tips beyond it.
    ASSERT_EQ(tips.positive.cutEdges.size(), 2u);
    EXPECT_NEAR(Volume(tips.positive.mesh), 2.0, 1e-5);
    EXPECT_NEAR(Volume(tips.negative.mesh), 3.0, 1e-5);
    const auto& a = tips.negative.cutEdges[0].vertices;
    const auto& b = tips.positive.cutEdges[0].vertices;
    ASSERT_EQ(a.size(), b.size());
    // Vertex k of one outline is vertex size - 1 - k of the other, so with four vertices 0 pairs
    // with 3. The points are compared with == rather than NearlyEqual, because the halves have to
    // meet along the same points.
    for (std::size_t k = 0; k < a.size(); ++k) EXPECT_EQ(a[k], b[a.size() - 1 - k]);
}

// Each source vertex follows a single bone with full weight, so any mixed weight in the result was
// made by the cut.
TEST(MeshSlicer, CutPointsBlendTheAttributesOfTheirEdge) {
    // A box from y = -1 to 1 with two bones: the bottom follows bone 2, the top bone 5.
    TriangleMesh box = Box({-1, -1, -1}, {1, 1, 1});
    for (Vector3 p : box.positions) {
        BoneWeight w;
        // The unused slots name bone 0 with weight 0 and so add nothing to a blend.
        w.boneIndex = {p.y < 0 ? 2 : 5, 0, 0, 0};
        w.weight = {1, 0, 0, 0};
        box.boneWeights.push_back(w);
    }
    const Plane plane(Vector3::Up(), Vector3(0, 0.25f, 0));  // 62.5% of the way up
    const SliceOptions options{.capUvScale = 0.5f};
    const SliceResult result = SliceMesh(box, plane, options);
    ASSERT_TRUE(result.IsCut());
    const MeshHalf& lower = result.negative;
    // Counts the vertices that were really checked; the loop skips the rest and would otherwise
    // pass without having found any on the cut.
    int cutVertices = 0;
    for (int v = 0; v < lower.mesh.VertexCount(); ++v) {
        if (std::fabs(lower.mesh.positions[v].y - 0.25f) > 1e-6f) continue;
        const BoneWeight& w = lower.mesh.boneWeights[v];
        // The cut is at (0.25 + 1) / 2 = 0.625 of the height, on upright edges and face diagonals
        // alike. The top's bone 5 therefore weighs 0.625 and comes first, and the bottom's bone 2
        // keeps 0.375.
        EXPECT_EQ(w.boneIndex[0], 5);
        EXPECT_NEAR(w.weight[0], 0.625f, 1e-6f);
        EXPECT_EQ(w.boneIndex[1], 2);
        EXPECT_NEAR(w.weight[1], 0.375f, 1e-6f);
        ++cutVertices;
    }
    EXPECT_GT(cutVertices, 0);
    // The ends' texture coordinates are their x and y; the sides' run 0 to 2 round the box, so
    // the cut meets them at 0.75 or 1.25. Flat faces keep flat, unit normals.
    for (int subMesh = 0; subMesh < 2; ++subMesh)
        for (int v : lower.mesh.subMeshes[subMesh]) {
            // Sub-meshes 0 (sides) and 1 (ends) are the box's own; the cap comes after them and
            // follows other rules, so the loop leaves it out.
            const Vector3 p = lower.mesh.positions[v];
            if (std::fabs(p.y - 0.25f) > 1e-6f) continue;
            // On the sides 0.625 x 2 = 1.25, or 2 - 1.25 = 0.75 where the coordinate runs the
            // other way.
            const Vector2 uv = lower.mesh.uvs[v];
            if (subMesh == 1) EXPECT_TRUE(Vector2::NearlyEqual(uv, Vector2(p.x, p.y))) << uv.x << ", " << uv.y;
            else EXPECT_TRUE(std::fabs(uv.x - 0.75f) < 1e-5f || std::fabs(uv.x - 1.25f) < 1e-5f) << uv.x;
            // Sides and ends stand upright, so their normals have no y part even at the cut.
            EXPECT_NEAR(lower.mesh.normals[v].y, 0.0f, 1e-6f);
            EXPECT_NEAR(lower.mesh.normals[v].Magnitude(), 1.0f, 1e-5f);
        }
    // The outline carries the same blend; the cap's texture is the plane's own, scaled.
    const CutEdgeLoop& loop = lower.cutEdges.at(0);
    // Without equal lengths the loop below could pass on an outline that has lost its weights.
    ASSERT_EQ(loop.boneWeights.size(), loop.vertices.size());
    for (const BoneWeight& w : loop.boneWeights) EXPECT_NEAR(w.weight[0], 0.625f, 1e-6f);
    const auto& cap = lower.mesh.subMeshes[lower.CapSubMesh()];
    for (int i : cap)
        for (int j : cap) {
            const float onPlane = Vector3::Distance(lower.mesh.positions[i], lower.mesh.positions[j]);
            // Comparing distances for every pair tests scale and shape without fixing where the
            // texture starts or how it is turned: cap points 2 apart must be 1 apart in the
            // texture.
            EXPECT_NEAR(Vector2::Distance(lower.mesh.uvs[i], lower.mesh.uvs[j]), 0.5f * onPlane, 1e-5f);
        }

    // On a sphere the interpolated normals at the cut still point outwards.
    const SliceResult sphere = SliceMesh(meshshapes::Sphere(1, 16, 9), Plane(Vector3(1, 2, 0), Vector3(0, 0.3f, 0)));
    ASSERT_TRUE(sphere.IsCut());
    // The sphere is centred on the origin, so a point's own direction is its true normal. A dot
    // product above 0.98 allows about 11 degrees between the two, which leaves room for the flat
    // facets.
    for (const CutEdgeLoop& l : sphere.positive.cutEdges)
        for (std::size_t k = 0; k < l.vertices.size(); ++k) EXPECT_GT(Vector3::Dot(l.normals[k], l.vertices[k].Normalized()), 0.98f);
}

// A plane that leaves everything on one side, or touches only a face, edge or corner, is a miss
// and not an error. The same goes for a plane through the gap between two separate parts.
TEST(MeshSlicer, PlanesThatMissOrOnlyTouchMakeNoCut) {
    const TriangleMesh box = Box({-1, -1, -1}, {1, 1, 1});
    // Two boxes side by side in one mesh, apart from x = 1 to x = 2.
    TriangleMesh pair = box;
    const TriangleMesh other = Box({2, -1, -1}, {4, 1, 1});
    // Indices go in before the positions, because the offset must still be the first box's vertex
    // count: index 0 of the second box becomes 24.
    for (std::size_t s = 0; s < other.subMeshes.size(); ++s)
        for (int v : other.subMeshes[s]) pair.subMeshes[s].push_back(v + pair.VertexCount());
    // Positions, normals and texture coordinates must grow together, as SliceMesh refuses a mesh
    // whose lists differ in length.
    pair.positions.insert(pair.positions.end(), other.positions.begin(), other.positions.end());
    pair.normals.insert(pair.normals.end(), other.normals.begin(), other.normals.end());
    pair.uvs.insert(pair.uvs.end(), other.uvs.begin(), other.uvs.end());
    const struct {
        const char* what;
        // Held by reference, so `box` and `pair` have to outlive the table.
        const TriangleMesh& mesh;
        Plane plane;
    } cases[] = {
        {"far away", box, Plane(Vector3::Up(), Vector3(0, 5, 0))},
        {"on a face", box, Plane(Vector3::Up(), Vector3(0, 1, 0))},
        {"on a face, facing in", box, Plane(Vector3::Down(), Vector3(0, -1, 0))},
        {"along an edge", box, Plane(Vector3(1, 1, 0), Vector3(1, 1, 0))},
        {"at a corner", box, Plane(Vector3::One(), Vector3(1, 1, 1))},
        {"a hair outside", box, Plane(Vector3::Right(), Vector3(1.000001f, 0, 0))},
        {"between two separate parts", pair, Plane(Vector3::Right(), Vector3(1.5f, 0, 0))},
    };
    for (const auto& c : cases) {
        const SliceResult result = SliceMesh(c.mesh, c.plane);
        EXPECT_EQ(result.outcome, SliceOutcome::Missed) << c.what;
        EXPECT_EQ(result.error, "") << c.what;
        // A miss hands back two halves without vertices, not the whole mesh as one of them.
        EXPECT_TRUE(result.negative.mesh.positions.empty() && result.positive.mesh.positions.empty()) << c.what;
    }
}

// The mesh and plane are shared by all threads and only read, so a cut must not depend on state
// that another cut could change.
TEST(MeshSlicer, CutsOnOtherThreadsMatchTheMainThread) {
    const TriangleMesh sphere = meshshapes::Sphere(1, 24, 13);
    const Plane plane(Vector3(1, 2, 3), Vector3(0.1f, 0.2f, 0.3f));
    const SliceResult here = SliceMesh(sphere, plane);
    // Sized before any thread starts, so the elements the threads write to don't move.
    std::vector<SliceResult> there(4);
    std::vector<std::thread> threads;
    // Each lambda refers to its own element of `there`, so no two threads write to the same
    // result.
    for (auto& result : there) threads.emplace_back([&] { result = SliceMesh(sphere, plane); });
    // All threads are joined before the results are read; destroying a thread that is still
    // joinable would also end the program.
    for (auto& thread : threads) thread.join();
    for (const auto& result : there) {
        EXPECT_EQ(result.positive.mesh.positions, here.positive.mesh.positions);
        EXPECT_EQ(result.negative.mesh.subMeshes, here.negative.mesh.subMeshes);
    }
}

// Gives the refusal test the fixture's log, in which it counts errors.
class MeshSlicerInput : public RuntimeFixture {};

TEST_F(MeshSlicerInput, BadInputIsRefusedWithOneLine) {
    const TriangleMesh box = Box({-1, -1, -1}, {1, 1, 1});
    const Plane plane(Vector3::Up(), 0.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Applies one change to a fresh copy of the good box, so each row has a single fault and the
    // shared box stays intact.
    const auto changed = [&](auto change) {
        TriangleMesh mesh = box;
        change(mesh);
        return mesh;
    };
    const struct {
        const char* what;
        // Held by value here, unlike in the table of misses, because the changed meshes are
        // temporaries.
        TriangleMesh mesh;
        Plane plane;
        const char* fragment;
    } cases[] = {
        {"zero normal", box, Plane(Vector3::Zero(), 0.0f), "normal is zero"},
        {"tiny normal", box, Plane(Vector3(1e-7f, 0, 0), 0.0f), "normal is zero"},
        {"NaN normal", box, Plane(Vector3(nan, 1, 0), 0.0f), "not finite"},
        {"infinite normal", box, Plane(Vector3(inf, 0, 0), 0.0f), "not finite"},
        {"infinite distance", box, Plane(Vector3::Up(), inf), "not finite"},
        {"NaN position", changed([&](TriangleMesh& m) { m.positions[5].y = nan; }), plane, "position of vertex 5 is not finite"},
        {"infinite normal", changed([&](TriangleMesh& m) { m.normals[2].x = inf; }), plane, "normal of vertex 2 is not finite"},
        {"NaN texture coordinate", changed([&](TriangleMesh& m) { m.uvs[0].x = nan; }), plane, "texture coordinate of vertex 0"},
        {"short normals", changed([&](TriangleMesh& m) { m.normals.pop_back(); }), plane, "23 normals for 24 vertices"},
        {"negative weight", changed([&](TriangleMesh& m) { m.boneWeights.assign(24, BoneWeight{{0, 1, 0, 0}, {1, -0.5f, 0, 0}}); }), plane, "bone weight of vertex 0"},
        {"index out of range", changed([&](TriangleMesh& m) { m.subMeshes[1][4] = 99; }), plane, "index 99 of sub-mesh 1 is out of range"},
        {"negative index", changed([&](TriangleMesh& m) { m.subMeshes[0][0] = -1; }), plane, "index -1 of sub-mesh 0"},
        {"partial triangle", changed([&](TriangleMesh& m) { m.subMeshes[0].pop_back(); }), plane, "not a multiple of 3"},
        {"repeated corner", changed([&](TriangleMesh& m) { m.subMeshes[0][1] = m.subMeshes[0][0]; }), plane, "triangle 0 of sub-mesh 0 is degenerate"},
        {"collinear corners", changed([&](TriangleMesh& m) { m.positions[m.subMeshes[0][2]] = Vector3(0, -1, -1); }), plane, "is degenerate"},
        {"a missing triangle", changed([&](TriangleMesh& m) { m.subMeshes[1].resize(9); }), plane, "is open"},
        {"a flipped triangle", changed([&](TriangleMesh& m) { std::swap(m.subMeshes[0][1], m.subMeshes[0][2]); }), plane, "used twice the same way"},
        {"a doubled triangle", changed([&](TriangleMesh& m) { m.subMeshes.push_back({0, 1, 2}); }), plane, "used twice the same way"},
        {"no triangles", changed([](TriangleMesh& m) { m.subMeshes.clear(); }), plane, "no triangles"},
        {"nothing at all", TriangleMesh{"Box"}, plane, "no triangles"},
    };
    for (const auto& c : cases) {
        // The log keeps the errors of earlier rows, so each row is measured from the count before
        // its own cut.
        const int before = log->Count(LogLevel::Error);
        const SliceResult result = SliceMesh(c.mesh, c.plane);
        EXPECT_EQ(result.outcome, SliceOutcome::Refused) << c.what;
        EXPECT_NE(result.error.find(c.fragment), std::string::npos) << c.what << ": " << result.error;
        EXPECT_EQ(log->Count(LogLevel::Error), before + 1) << c.what;
        // The new line must also name the mesh. Comparing with the same `before` works because
        // each earlier error carried this text too.
        EXPECT_EQ(log->Count(LogLevel::Error, "Can't cut mesh \"Box\""), before + 1) << c.what;
        EXPECT_TRUE(result.negative.mesh.positions.empty() && result.positive.mesh.positions.empty()) << c.what;
    }
    // The total comes from the table's size, so a new row needs no change here.
    ExpectErrors(static_cast<int>(std::size(cases)), "Can't cut mesh");
}

}  // namespace
}  // namespace engine
