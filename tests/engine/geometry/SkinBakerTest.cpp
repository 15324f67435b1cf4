#include "engine/geometry/SkinBaker.h"

#include <limits>

#include <gtest/gtest.h>

#include "tests/support/MeshShapes.h"
#include "tests/support/RuntimeFixture.h"

namespace engine {
namespace {

// A box from y = 0 to 2: its lower half follows a root bone at the origin, its upper half
// (y = 2) an upper bone at y = 1; vertices at y = 1 would be shared, the box has none there.
struct TwoBoneBox {
    TriangleMesh mesh = meshshapes::Box({-1, 0, -1}, {1, 2, 1});
    std::vector<Matrix3x4> bindPoses{Matrix3x4::TRS({0, 0, 0}, {}, Vector3::One()).Inverse(),
                                     Matrix3x4::TRS({0, 1, 0}, {}, Vector3::One()).Inverse()};

    TwoBoneBox() {
        for (Vector3 p : mesh.positions) mesh.boneWeights.push_back(BoneWeight{{p.y > 1 ? 1 : 0, 0, 0, 0}, {1, 0, 0, 0}});
    }
};

TEST(SkinBaker, MovesVerticesAndNormalsWithTheirBones) {
    const TwoBoneBox box;
    // The upper bone turned a quarter about z (x goes to y) and moved up by 1.
    const Quaternion quarter = Quaternion::AngleAxis(90, Vector3::Forward());
    const std::vector<Matrix3x4> pose{Matrix3x4::Identity(), Matrix3x4::TRS({0, 2, 0}, quarter, Vector3::One())};
    const auto baked = BakeSkinnedPose(box.mesh, box.bindPoses, pose);
    ASSERT_TRUE(baked.has_value());
    for (int v = 0; v < box.mesh.VertexCount(); ++v) {
        const Vector3 p = box.mesh.positions[v];
        const Vector3 expected = p.y > 1 ? Vector3(0, 2, 0) + quarter * (p - Vector3(0, 1, 0)) : p;
        EXPECT_TRUE(Vector3::NearlyEqual(baked->positions[v], expected, 1e-5f)) << v;
        const Vector3 normal = p.y > 1 ? quarter * box.mesh.normals[v] : box.mesh.normals[v];
        EXPECT_TRUE(Vector3::NearlyEqual(baked->normals[v], normal, 1e-5f)) << v;
    }
    EXPECT_EQ(baked->boneWeights, box.mesh.boneWeights);

    // Half on each bone: halfway between the two placements. A bone stretched along x leaves a
    // slanted normal at right angles to the stretched surface, not stretched with it.
    TwoBoneBox blended;
    for (BoneWeight& w : blended.mesh.boneWeights) w = BoneWeight{{0, 1, 0, 0}, {0.5f, 0.5f, 0, 0}};
    blended.mesh.normals[0] = Vector3(1, 1, 0).Normalized();
    const std::vector<Matrix3x4> stretched{Matrix3x4::TRS({}, {}, {2, 1, 1}), Matrix3x4::TRS({0, 3, 0}, {}, {2, 1, 1})};
    const auto half = BakeSkinnedPose(blended.mesh, blended.bindPoses, stretched);
    ASSERT_TRUE(half.has_value());
    const Vector3 p = blended.mesh.positions[0];
    EXPECT_TRUE(Vector3::NearlyEqual(half->positions[0], Vector3(2 * p.x, p.y + 1, p.z), 1e-5f));
    EXPECT_TRUE(Vector3::NearlyEqual(half->normals[0], Vector3(1, 2, 0).Normalized(), 1e-5f));
}

class SkinBakerInput : public RuntimeFixture {};

TEST_F(SkinBakerInput, BadPosesAreRefusedWithOneLine) {
    const TwoBoneBox box;
    const std::vector<Matrix3x4> pose(2);
    Matrix3x4 broken;
    broken.row[1][3] = std::numeric_limits<float>::quiet_NaN();
    TriangleMesh unskinned = box.mesh;
    unskinned.boneWeights.clear();
    TriangleMesh farBone = box.mesh;
    farBone.boneWeights[3].boneIndex[0] = 2;
    TriangleMesh faulty = box.mesh;
    faulty.subMeshes[0][0] = 100;
    const struct {
        const char* what;
        const TriangleMesh& mesh;
        std::vector<Matrix3x4> binds, poses;
        const char* fragment;
    } cases[] = {
        {"mesh fault", faulty, box.bindPoses, pose, "out of range"},
        {"no weights", unskinned, box.bindPoses, pose, "no bone weights"},
        {"fewer poses", box.mesh, box.bindPoses, {Matrix3x4()}, "2 bind poses for 1 bones"},
        {"NaN pose", box.mesh, box.bindPoses, {Matrix3x4(), broken}, "pose of bone 1 is not finite"},
        {"bone past the list", farBone, box.bindPoses, pose, "vertex 3 follows bone 2 of 2"},
    };
    for (const auto& c : cases) EXPECT_FALSE(BakeSkinnedPose(c.mesh, c.binds, c.poses).has_value()) << c.what;
    for (const auto& c : cases) EXPECT_EQ(log->Count(LogLevel::Error, c.fragment), 1) << c.what;
    ExpectErrors(static_cast<int>(std::size(cases)), "Can't bake the pose of mesh \"Box\"");
}

}  // namespace
}  // namespace engine
