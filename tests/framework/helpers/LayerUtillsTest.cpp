/*
 * Exercises the layer helpers against the runtime's own layer table and physics world. Names are
 * turned into indices and bit masks, masks are tested for single layers, a layer is pushed down an
 * object tree, and a transform is dropped onto ground found by a downward ray. Bad input must give
 * a neutral result (false, -1, an empty mask or an unmoved transform), and for bad names and mask
 * indices the expected number of logged errors is checked too.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/helpers/LayerInfo.h"
#include "framework/helpers/LayerUtills.h"
#include "tests/framework/helpers/HelpersFixture.h"

namespace helperstest {
namespace {

using engine::Vector3;

class LayerUtillsTest : public HelpersFixture {};

TEST_F(LayerUtillsTest, ContainsTellsWhetherTheLayerBitIsAlreadyInTheMask) {
    const std::uint32_t mask = (1u << 3) | (1u << 5);
    struct Case {
        int layer;
        bool expected;
    };
    for (const Case& c : {Case{5, true}, Case{3, true}, Case{4, false}, Case{0, false}, Case{31, false}})
        EXPECT_EQ(LayerUtills::Contains(mask, c.layer), c.expected) << c.layer;
    // In two's complement -5 ends in the bits 1011 with every higher bit set, so bit 31 is in the
    // mask and bit 2 is the one missing.
    EXPECT_TRUE(LayerUtills::Contains(static_cast<std::uint32_t>(-5), 31)) << "an int mask converts bit for bit";
    EXPECT_FALSE(LayerUtills::Contains(static_cast<std::uint32_t>(-5), 2));

    // Shifting a 32-bit value by -1 or 32 is undefined in C++, so the index has to be rejected
    // before the bit is formed; even a mask of all layers must answer false.
    EXPECT_FALSE(LayerUtills::Contains(engine::PhysicsLayers::AllLayers, -1));
    EXPECT_FALSE(LayerUtills::Contains(engine::PhysicsLayers::AllLayers, 32));
    ExpectErrors(2, "outside 0..31");
}

TEST_F(LayerUtillsTest, NamesMapToIndicesAndMasksAndUnknownNamesAddNothing) {
    const int weapon = engine::CurrentPhysicsLayers().NameToLayer("Weapon");
    const int wall = engine::CurrentPhysicsLayers().NameToLayer("Wall");
    EXPECT_EQ(LayerUtills::GetLayer("Weapon"), weapon);
    EXPECT_EQ(LayerUtills::GetLayer(wall), "Wall");
    EXPECT_EQ(LayerUtills::GetLayer(40), "");
    EXPECT_EQ(LayerUtills::GetLayerMask("Wall"), 1u << wall);
    // Default is layer 0 and supplies the 1u. The unknown name leaves the bits of its neighbours
    // intact instead of voiding the whole mask.
    EXPECT_EQ(LayerUtills::GetLayerMask(std::vector<std::string>{"Default", "Wall", "Nope"}), 1u | (1u << wall));
    // Two literals in bare braces could also be read as one std::string built from a pair of
    // pointers; this call pins that they are taken as two names.
    EXPECT_EQ(LayerUtills::GetLayerMask({"Default", "Wall"}), 1u | (1u << wall));
    EXPECT_EQ(LayerUtills::GetLayerMask("Weapn"), 0u);
    EXPECT_EQ(LayerUtills::GetLayer(""), -1);
    // The three errors come from "Nope" inside the list, from "Weapn" and from the last GetLayer
    // call.
    ExpectErrors(3, "unknown layer name");

    const LayerInfo info("Weapon");
    EXPECT_EQ(info.Name(), "Weapon");
    EXPECT_EQ(info.Layer(), weapon);
    EXPECT_EQ(info.LayerMask(), 1u << weapon);
    EXPECT_TRUE(LayerUtills::Contains(LayerUtills::GetLayerMask("Weapon"), info.Layer()));
}

TEST_F(LayerUtillsTest, UnknownLayerInfoIsReportedOnceAndMatchesNothing) {
    const LayerInfo unknown("Missing");
    // The error is already there before either getter runs, so the name is looked up during
    // construction.
    ExpectErrors(1, "'Missing'");
    EXPECT_EQ(unknown.Layer(), -1);
    EXPECT_EQ(unknown.LayerMask(), 0u);
}

TEST_F(LayerUtillsTest, SetLayerRecursivelyReachesInactiveDescendants) {
    engine::GameObject* root = engine::GameObject::Create("Root");
    engine::GameObject* hidden = Child(*root, "Hidden");
    hidden->SetActive(false);
    engine::GameObject* deep = Child(*hidden, "Deep");
    engine::GameObject* sibling = Child(*root, "Sibling");

    LayerUtills::SetLayerRecursively(*root, 9);
    for (engine::GameObject* object : {root, hidden, deep, sibling}) EXPECT_EQ(object->GetLayer(), 9) << object->GetName();
}

TEST_F(LayerUtillsTest, LocateToNearestLayerPutsTheObjectJustAboveTheGroundUnderThePoint) {
    const int wall = engine::CurrentPhysicsLayers().NameToLayer("Wall");
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->SetLayer(wall);
    ground->AddComponent<engine::BoxCollider>()->SetSize({10, 1, 10});
    ground->GetTransform().SetPosition({0, 2.5f, 0});  // top face at y = 3
    // No frame runs between placing the ground and the first query, so the collider's new position
    // has to be handed to the physics world explicitly.
    engine::CurrentPhysicsWorld().SyncTransforms();
    engine::Transform& mover = engine::GameObject::Create("Mover")->GetTransform();
    mover.SetPosition({50, 50, 50});

    // The ray starts one unit above the point, so a point slightly inside the ground still finds its top.
    EXPECT_TRUE(LayerUtills::LocateToNearestLayer(mover, {1, 3.5f, -2}, 1u << wall));
    // The landing height is the top face plus a gap of 0.1: 3 + 0.1 = 3.1. The second point, at
    // 2.8, lies inside the box, but its ray starts at 3.8 and still meets the same face.
    EXPECT_TRUE(Vector3::NearlyEqual(mover.GetPosition(), {1, 3.1f, -2}, 1e-4f));
    EXPECT_TRUE(LayerUtills::LocateToNearestLayer(mover, {1, 2.8f, -2}, 1u << wall));
    EXPECT_TRUE(Vector3::NearlyEqual(mover.GetPosition(), {1, 3.1f, -2}, 1e-4f));

    struct Miss {
        Vector3 point;
        std::uint32_t mask;
        const char* why;
    };
    // In the second case the ray starts at 121 and the top face is at 3, a distance of 118. In the
    // third, x = 20 is outside the ground, which spans -5 to 5. A miss must leave the mover where
    // the last hit put it.
    for (const Miss& miss : {Miss{{1, 5, -2}, 1u, "the ground's layer is not in the mask"},
                             Miss{{1, 120, -2}, 1u << wall, "the ground is beyond 100 units"},
                             Miss{{20, 5, 0}, 1u << wall, "nothing under the point"}}) {
        EXPECT_FALSE(LayerUtills::LocateToNearestLayer(mover, miss.point, miss.mask)) << miss.why;
        EXPECT_TRUE(Vector3::NearlyEqual(mover.GetPosition(), {1, 3.1f, -2}, 1e-4f)) << miss.why;
    }
}

}  // namespace
}  // namespace helperstest
