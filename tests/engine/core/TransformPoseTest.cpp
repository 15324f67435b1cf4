/*
 * Checks that world poses follow from the chain of local positions, rotations and scales, and that
 * they stay right when the hierarchy changes. Cases worked by hand on one parent and child cover
 * reading, writing, re-parenting and copying. A long random run then compares the engine's answers
 * with the Chain functions, which recompute each pose from local values and so share no cached
 * world pose with the code under test. The last test builds a chain of the greatest allowed depth
 * and tries to go beyond it by parenting and by copying.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformPoseTest : public CoreTest {
protected:
    // A parent at (10, 0, 0), turned 90 degrees about Y and scaled 2, with one child.
    TransformPoseTest() {
        parent = &GameObject::Create("Parent")->GetTransform();
        parent->SetLocalPosition({10, 0, 0});
        parent->SetLocalEulerAngles({0, 90, 0});
        parent->SetLocalScale({2, 2, 2});
        child = &GameObject::Create("Child")->GetTransform();
        // Passing false keeps the child's local values as they are, so the parent's turn and scale
        // are not compensated for and show fully in the child's world pose.
        child->SetParent(parent, false);
        child->SetLocalPosition({1, 0, 0});
    }
    Transform* parent = nullptr;
    Transform* child = nullptr;
};

TEST_F(TransformPoseTest, WorldPoseComesThroughTheParentChain) {
    // (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 0, -2) and moved to (10, 0, -2).
    ExpectNear(child->GetPosition(), {10, 0, -2});
    ExpectNear(parent->TransformPoint({0, 0, 1}), {12, 0, 0});
    ExpectNear(child->InverseTransformPoint(child->TransformPoint({0.5f, 2, -3})), {0.5f, 2, -3});
    ExpectNear(child->Forward(), {1, 0, 0});
    ExpectNear(child->GetLossyScale(), {2, 2, 2});
}

TEST_F(TransformPoseTest, WorldSettersWriteTheMatchingLocalPose) {
    child->SetPosition({10, 4, 0});
    // The way back: (10, 4, 0) less the parent's position is (0, 4, 0), the turn about Y leaves
    // that alone, and dividing by the scale of 2 gives (0, 2, 0).
    ExpectNear(child->GetLocalPosition(), {0, 2, 0});
    child->SetRotation(Quaternion::Identity());
    // To cancel the parent's 90 degrees the child needs -90, which is read back as 270.
    ExpectNear(child->GetLocalEulerAngles(), {0, 270, 0});
}

TEST_F(TransformPoseTest, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
    // Without the second argument the world pose is kept, so the former world values become the
    // local ones. Going back under the parent has to restore (1, 0, 0).
    child->SetParent(nullptr);
    ExpectNear(child->GetPosition(), {10, 0, -2});
    ExpectNear(child->GetLossyScale(), {2, 2, 2});
    child->SetParent(parent);
    ExpectNear(child->GetLocalPosition(), {1, 0, 0});
    child->SetParent(nullptr, false);
    // This time the local (1, 0, 0) is kept, and without a parent it is the world position as
    // well.
    ExpectNear(child->GetPosition(), {1, 0, 0});
}

TEST_F(TransformPoseTest, ACopyKeepsTheLocalPoses) {
    GameObject* copy = Instantiate(*parent->GetGameObject());
    ASSERT_NE(copy, nullptr);
    ExpectNear(copy->GetTransform().GetLocalPosition(), {10, 0, 0});
    ExpectNear(copy->GetTransform().GetChild(0)->GetPosition(), {10, 0, -2});
}

TEST_F(TransformPoseTest, ACopyUnderAParentTakesItsPlaceInTheWorld) {
    // Both poses are read first, so that the copy's parent and the original carry clean caches.
    ExpectNear(child->GetPosition(), {10, 0, -2});
    Transform& holder = GameObject::Create("Holder")->GetTransform();
    holder.SetLocalPosition({0, 5, 0});
    ExpectNear(holder.GetPosition(), {0, 5, 0});
    GameObject* copy = Instantiate(*parent->GetGameObject(), &holder);
    ASSERT_NE(copy, nullptr);
    ExpectNear(copy->GetTransform().GetChild(0)->GetPosition(), {10, 5, -2});
    // The copy's child was read just before, so its world pose may be cached. Moving the holder
    // two levels above has to reach it: y goes from 5 to -5.
    holder.SetLocalPosition({0, -5, 0});
    ExpectNear(copy->GetTransform().GetChild(0)->GetPosition(), {10, -5, -2});
}

// The pose by its definition, walked up the chain from the local values alone.
Vector3 ChainPoint(const Transform& transform, Vector3 point) {
    // Each level scales, then rotates, then translates, starting with the transform itself and
    // ending at the root. A different order would give different points as soon as a level is both
    // turned and moved.
    for (const Transform* t = &transform; t != nullptr; t = t->GetParent())
        point = t->GetLocalPosition() + t->GetLocalRotation() * Vector3::Scale(t->GetLocalScale(), point);
    return point;
}
Quaternion ChainRotation(const Transform& transform) {
    Quaternion rotation = transform.GetLocalRotation();
    // Each parent's rotation goes on the left, since it is applied after those below it.
    for (const Transform* t = transform.GetParent(); t != nullptr; t = t->GetParent()) rotation = t->GetLocalRotation() * rotation;
    return rotation;
}
Vector3 ChainScale(const Transform& transform) {
    Vector3 scale = transform.GetLocalScale();
    // Scales are multiplied component by component with the rotations between them left out, and
    // this is the definition GetLossyScale is held to.
    for (const Transform* t = transform.GetParent(); t != nullptr; t = t->GetParent()) scale = Vector3::Scale(t->GetLocalScale(), scale);
    return scale;
}

void ExpectClose(Vector3 actual, Vector3 expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}
// Float error grows with the size of the value, so the tolerance does too: a vector of length 50
// is allowed 0.005, while anything of length 1 or less gets 0.0001.
float Relative(Vector3 value) { return 1e-4f * std::max(1.0f, value.Magnitude()); }

void ExpectPoseByDefinition(const Transform& t) {
    const Vector3 position = ChainPoint(t, Vector3::Zero());
    ExpectClose(t.GetPosition(), position, Relative(position), "position");
    const Vector3 point = ChainPoint(t, {1, -2, 3});
    ExpectClose(t.TransformPoint({1, -2, 3}), point, Relative(point), "point");
    const Vector3 scale = ChainScale(t);
    ExpectClose(t.GetLossyScale(), scale, Relative(scale), "scale");
    // A quaternion and its negative stand for the same rotation, so a dot product of -1 is as good
    // as 1.
    EXPECT_NEAR(std::fabs(Quaternion::Dot(t.GetRotation(), ChainRotation(t))), 1.0f, 1e-4f) << "rotation";
    // Undoing a deep chain of scales loses digits by the chain's own conditioning.
    const float smallest = std::min({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    const Vector3 world = ChainPoint(t, {0.5f, 1, -1});
    // Going back to local space divides by the scale and enlarges the error with it. At world
    // length 10 and a smallest scale of 0.25 the tolerance is 0.001 / 0.25 = 0.004.
    ExpectClose(t.InverseTransformPoint(world), {0.5f, 1, -1}, Relative(world) / smallest, "inverse");
}

// Random local and world changes, re-parenting, sibling moves, copies and destruction over a
// small forest, with poses read now here, now there, so that caches are met clean and dirty
// at every level; after each step the poses read must be the ones the definition gives.
TEST_F(TransformPoseTest, PosesStayRightThroughEveryChangeOfTheHierarchy) {
    // The fixed seed repeats the same steps on each run with the same standard library, so the
    // step number in a failure trace can be reproduced.
    std::mt19937 random(7);
    const auto uniform = [&random](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    // The upper bound is inclusive, hence count - 1. A count of 0 would wrap around to a huge
    // index, and the top-up to four nodes in live rules that out for the node list.
    const auto pick = [&random](std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random); };
    const auto vector = [&](float low, float high) { return Vector3{uniform(low, high), uniform(low, high), uniform(low, high)}; };
    std::vector<Ref<Transform>> nodes{parent, child};
    for (int i = 0; i < 8; ++i) nodes.emplace_back(&GameObject::Create("Node")->GetTransform());
    // Drops what was destroyed (a whole tree may go at once) and tops the forest up again.
    const auto live = [&nodes] {
        std::erase_if(nodes, [](const Ref<Transform>& node) { return node.Get() == nullptr; });
        while (nodes.size() < 4) nodes.emplace_back(&GameObject::Create("Node")->GetTransform());
        return nodes.size();
    };

    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE(step);
        Transform& t = *nodes[pick(live())];
        switch (pick(9)) {
            case 0: t.SetLocalPosition(vector(-3, 3)); break;
            case 1: t.SetLocalEulerAngles(vector(0, 360)); break;
            case 2: t.SetLocalScale(vector(0.5f, 2)); break;
            case 3: {
                Transform* to = nodes[pick(nodes.size())].Get();
                // A transform cannot go under itself or one of its own descendants, since that
                // would close a loop. Such a draw becomes a move to the root instead.
                if (to == &t || to->IsChildOf(&t)) to = nullptr;
                t.SetParent(to, pick(2) == 0);
                break;
            }
            case 4: t.SetPosition(vector(-5, 5)); break;
            case 5: t.SetRotation(Quaternion::Euler(vector(0, 360))); break;
            case 6: t.SetSiblingIndex(static_cast<int>(pick(3))); break;
            case 7:
                // A copy brings its whole subtree, and each part of it joins the list. The limit
                // is tested before copying, so the list can pass 40 but does not go on growing
                // from there.
                if (nodes.size() < 40) {
                    Transform* under = pick(3) == 0 ? nullptr : nodes[pick(nodes.size())].Get();
                    GameObject* copy = Instantiate(*t.GetGameObject(), under);
                    ASSERT_NE(copy, nullptr);
                    for (Transform* part : copy->GetComponentsInChildren<Transform>(true)) nodes.emplace_back(part);
                }
                break;
            // This takes the descendants along, and t must not be used after it. The call to live
            // below removes the dead entries before any pose is read.
            case 8: Object::DestroyImmediate(t.GetGameObject()); break;
        }
        live();
        // Every tenth step checks all nodes. In between only about a third are read, which leaves
        // other poses unread across several changes.
        const bool everything = step % 10 == 0;
        for (const Ref<Transform>& node : nodes)
            if (everything || pick(3) == 0) ExpectPoseByDefinition(*node);
        // A wrong pose would most likely fail again in the steps that follow, so the run stops at
        // the first step that shows one.
        if (HasFailure()) break;
    }
}

// A root and MaxDepth - 1 links, each one unit along X.
TEST_F(TransformPoseTest, HierarchiesDeeperThanTheLimitAreRefused) {
    std::vector<Transform*> chain;
    for (int i = 0; i < Transform::MaxDepth; ++i) {
        Transform* link = &GameObject::Create("Link")->GetTransform();
        if (!chain.empty()) link->SetParent(chain.back(), false);
        link->SetLocalPosition({1, 0, 0});
        chain.push_back(link);
    }
    Transform& deepest = *chain.back();
    // Depth counts from 1 at the root, so chain[i] lies at depth i + 1. The root's position counts
    // too, which makes x 256 at the deepest link, and 300 - 256 = 44 on the way back.
    EXPECT_EQ(deepest.Depth(), Transform::MaxDepth);
    EXPECT_EQ(chain.front()->SubtreeDepth(), Transform::MaxDepth);
    ExpectNear(deepest.GetPosition(), {256, 0, 0});
    ExpectNear(deepest.InverseTransformPoint({300, 1, 2}), {44, 1, 2});

    Transform& extra = GameObject::Create("Extra")->GetTransform();
    extra.SetParent(&deepest);
    ExpectLog(LogLevel::Error, 1, "Can't parent Extra under Link: the hierarchy would be more than 256 levels deep");
    EXPECT_EQ(extra.GetParent(), nullptr);

    // A pair of levels fits under level 254, not under level 255; copies likewise.
    Transform& pair = GameObject::Create("Pair")->GetTransform();
    GameObject::Create("Tail")->GetTransform().SetParent(&pair);
    // chain[254] is at depth 255, and the pair adds two levels: 257, one too many. Under
    // chain[253] the sum is 254 + 2 = 256, which just fits.
    pair.SetParent(chain[254]);
    ExpectLog(LogLevel::Error, 1, "more than 256 levels deep");
    EXPECT_EQ(pair.GetParent(), nullptr);
    // A refused copy returns null, whereas a refused SetParent leaves the transform where it was.
    EXPECT_EQ(Instantiate(*pair.GetGameObject(), chain[254]), nullptr);
    ExpectLog(LogLevel::Error, 1, "Instantiate: a copy of Pair under Link would make a hierarchy 257 levels deep; at most 256");
    EXPECT_NE(Instantiate(*pair.GetGameObject(), chain[253]), nullptr);
    // The copy made above already hangs under chain[253]. The pair still fits beside it, because
    // siblings add no depth.
    pair.SetParent(chain[253]);
    EXPECT_EQ(pair.GetParent(), chain[253]);
    EXPECT_EQ(pair.GetChild(0)->Depth(), Transform::MaxDepth);
}

}  // namespace
}  // namespace engine::coretest
