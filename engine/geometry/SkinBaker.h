#pragma once
// Bakes the current pose of a skinned mesh into a static mesh, so the pose can be cut as
// plain geometry. Linear blend skinning: each vertex moves by the weighted sum of its bones'
// skin matrices (bone pose x bind pose). Bone weights are kept on the baked mesh, so a cut
// still knows which bone each cut point follows. Pure: callable from any thread.
#include <optional>
#include <vector>

#include "engine/geometry/Matrix3x4.h"
#include "engine/geometry/TriangleMesh.h"

namespace engine {

// bindPoses[i] takes mesh space to bone i's space at bind time; bonePoses[i] takes bone i's
// space to mesh space in the current pose. A vertex whose weights are all 0 stays where it is.
// Refused with one error line (and no mesh) for a mesh fault, a mesh without bone weights,
// lists of different lengths, a matrix that is not finite, or a bone index past the lists.
std::optional<TriangleMesh> BakeSkinnedPose(const TriangleMesh& mesh, const std::vector<Matrix3x4>& bindPoses,
                                            const std::vector<Matrix3x4>& bonePoses);

}  // namespace engine
