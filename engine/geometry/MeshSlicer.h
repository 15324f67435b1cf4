#pragma once
// Cuts a closed triangle mesh in two along a plane. A pure function of its arguments: it reads
// nothing shared and writes nothing but its result and, for refused input, one error line to
// the engine log (which any thread may write), so it may run on the main thread or a worker.
// Input is checked before anything is cut: a plane without a usable normal, a mesh fault
// (TriangleMesh::FindFault) or an open surface is refused with one error line. Vertices within
// a hair (1e-5 of the mesh's size) of the plane count as on it, so a cut through a vertex or
// along an edge adds no sliver triangles. Each half is closed again: the outline the plane cut
// is filled by a cap, its own last sub-mesh, so halves can be cut again. Outlines nested in
// one another (a hollow part) are capped each on its own, not as a ring. Every half is checked
// as its next cut will check it (no triangle of no area, closed); where the plane meets an
// earlier cut's finest triangles so exactly that float rounding spoils that, the cut is made a
// hair (at most 2e-4 of the mesh's size) beside the plane instead, and refused if that fails too.
#include <string>
#include <vector>

#include "engine/geometry/ColliderBox.h"
#include "engine/geometry/TriangleMesh.h"
#include "engine/math/Plane.h"

namespace engine {

// One closed outline of a cut on one half, its vertices in order round the cut, on the plane.
// The two halves of a cut get the same outlines, walked the opposite way.
struct CutEdgeLoop {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;          // the surface's normals at the cut; empty when the mesh has none
    std::vector<BoneWeight> boneWeights;   // the skinning at the cut; empty when the mesh has none
    Vector3 capNormal;                     // the cap's outward normal: away from this half
};

struct MeshHalf {
    TriangleMesh mesh;  // the sub-meshes of the input, cut, then the cap sub-mesh
    std::vector<CutEdgeLoop> cutEdges;
    Bounds bounds;
    ColliderBox collider;

    int CapSubMesh() const { return static_cast<int>(mesh.subMeshes.size()) - 1; }
};

enum class SliceOutcome {
    Cut,
    Missed,   // the plane crosses no surface of the solid (touching it, or passing between two
              // separate parts of it, is not a cut)
    Refused,  // bad input; `error` holds the line that was logged
};

struct SliceResult {
    SliceOutcome outcome = SliceOutcome::Missed;
    std::string error;
    MeshHalf negative;  // the part behind the plane (against its normal)
    MeshHalf positive;  // the part in front

    bool IsCut() const { return outcome == SliceOutcome::Cut; }
};

struct SliceOptions {
    // Cap texture coordinates are the cap's points projected on the plane, in mesh units times
    // this scale (a cut's texture looks the same size on every cut).
    float capUvScale = 1.0f;
};

SliceResult SliceMesh(const TriangleMesh& mesh, const Plane& plane, const SliceOptions& options = {});

}  // namespace engine
