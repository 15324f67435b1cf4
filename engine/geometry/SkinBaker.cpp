/*
 * Moves each vertex of a skinned mesh to where the weighted blend of its bones' matrices puts it,
 * and returns the result as a changed copy. The mesh, the list lengths and the matrices are
 * checked first. Bone indices are checked against the lists only as the vertices are reached, so a
 * refusal there drops a partly baked copy. Every refusal goes through Refuse, which logs one line
 * and returns no mesh.
 */
#include "engine/geometry/SkinBaker.h"

#include <string>

#include "engine/log/Log.h"

namespace engine {

namespace {

std::optional<TriangleMesh> Refuse(const TriangleMesh& mesh, const std::string& fault) {
    LogError("Can't bake the pose of mesh \"" + mesh.name + "\": " + fault);
    return std::nullopt;
}

}  // namespace

std::optional<TriangleMesh> BakeSkinnedPose(const TriangleMesh& mesh, const std::vector<Matrix3x4>& bindPoses,
                                            const std::vector<Matrix3x4>& bonePoses) {
    if (std::string fault = mesh.FindFault(); !fault.empty()) return Refuse(mesh, fault);
    if (mesh.boneWeights.empty()) return Refuse(mesh, "it has no bone weights");
    if (bindPoses.size() != bonePoses.size())
        return Refuse(mesh, std::to_string(bindPoses.size()) + " bind poses for " + std::to_string(bonePoses.size()) + " bones");
    std::vector<Matrix3x4> skin(bonePoses.size());
    for (std::size_t i = 0; i < skin.size(); ++i) {
        if (!bindPoses[i].IsFinite() || !bonePoses[i].IsFinite()) return Refuse(mesh, "the pose of bone " + std::to_string(i) + " is not finite");
        // Built once per bone, not per vertex. The order matters: the bind pose applies first,
        // then the bone's current pose.
        skin[i] = bonePoses[i] * bindPoses[i];
    }
    TriangleMesh baked = mesh;
    for (int v = 0; v < mesh.VertexCount(); ++v) {
        const BoneWeight& w = mesh.boneWeights[v];
        Matrix3x4 blend;
        blend.row = {};
        float total = 0;
        for (int slot = 0; slot < BoneWeight::Count; ++slot) {
            // Slots without weight are skipped before the range check, so they may hold an index
            // past the lists. Negative indices were refused by FindFault.
            if (w.weight[slot] == 0) continue;
            if (w.boneIndex[slot] >= static_cast<int>(skin.size()))
                return Refuse(mesh, "vertex " + std::to_string(v) + " follows bone " + std::to_string(w.boneIndex[slot]) + " of " +
                                        std::to_string(skin.size()));
            blend += skin[w.boneIndex[slot]] * w.weight[slot];
            total += w.weight[slot];
        }
        // Without any weight the blend is all zeros and would send the vertex to the origin; the
        // copy already holds its unmoved position and normal.
        if (total == 0) continue;
        baked.positions[v] = blend.MultiplyPoint(mesh.positions[v]);
        if (!mesh.normals.empty()) {
            // Normals go through the inverse transpose, so a stretched bone leaves them at right
            // angles to the surface; a blend that flattens space keeps the bind normal.
            const Matrix3x4 inverse = blend.Inverse();
            const Vector3 n = mesh.normals[v];
            // Reading the inverse by columns multiplies by its transpose without building it, and
            // leaves out the translation. If x is stretched by 2, the normal (0.6, 0.8, 0) becomes
            // (0.3, 0.8, 0) before it is normalized.
            const Vector3 turned(inverse.row[0][0] * n.x + inverse.row[1][0] * n.y + inverse.row[2][0] * n.z,
                                 inverse.row[0][1] * n.x + inverse.row[1][1] * n.y + inverse.row[2][1] * n.z,
                                 inverse.row[0][2] * n.x + inverse.row[1][2] * n.y + inverse.row[2][2] * n.z);
            const Vector3 unit = turned.Normalized();
            if (unit != Vector3::Zero()) baked.normals[v] = unit;
        }
    }
    return baked;
}

}  // namespace engine
