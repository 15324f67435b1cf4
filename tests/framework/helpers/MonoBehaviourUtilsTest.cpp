/*
 * Covers two name searches over one object tree, the trimming of clone suffixes, and two ways of
 * laying out a rect. The searches differ on purpose: one goes level by level, wants the exact name
 * and looks into inactive branches, while the other goes depth first, accepts part of a name and
 * skips inactive branches. The tree holds two objects called Target, placed so that each search
 * must return a different one.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "framework/helpers/MonoBehaviourUtils.h"
#include "tests/framework/helpers/HelpersFixture.h"

namespace helperstest {
namespace {

using engine::Vector2;

class MonoBehaviourUtilsTest : public HelpersFixture {
protected:
    // Root
    //   A
    //     Deep          (first in depth-first order)
    //       Target      (deepest)
    //   B (inactive)
    //     Target        (shallower than A/Deep/Target)
    //   C
    //     Panel_Target  (name contains "Target")
    MonoBehaviourUtilsTest() {
        root = engine::GameObject::Create("Root");
        engine::GameObject* a = Child(*root, "A");
        engine::GameObject* deep = Child(*a, "Deep");
        deepTarget = Child(*deep, "Target");
        inactiveB = Child(*root, "B");
        shallowTarget = Child(*inactiveB, "Target");
        // Only B's own flag is cleared; its Target child is never switched off itself, so a search
        // that skips it does so because of the branch it sits in.
        inactiveB->SetActive(false);
        engine::GameObject* c = Child(*root, "C");
        panel = Child(*c, "Panel_Target");
    }

    engine::GameObject* root = nullptr;
    engine::GameObject* deepTarget = nullptr;
    engine::GameObject* inactiveB = nullptr;
    engine::GameObject* shallowTarget = nullptr;
    engine::GameObject* panel = nullptr;
};

TEST_F(MonoBehaviourUtilsTest, FindDeepChildSearchesBreadthFirstIncludingInactiveAndItself) {
    engine::Transform& top = root->GetTransform();
    // B/Target is two levels below the root and A/Deep/Target three, so the level order decides,
    // although A comes before B.
    EXPECT_EQ(MonoBehaviourUtils::FindDeepChild(top, "Target"), &shallowTarget->GetTransform())
        << "the nearer level wins, inactive or not";
    EXPECT_EQ(MonoBehaviourUtils::FindDeepChild(top, "Root"), &top);
    EXPECT_EQ(MonoBehaviourUtils::FindDeepChild(top, "Targ"), nullptr) << "exact names only";
    EXPECT_EQ(MonoBehaviourUtils::FindDeepChild(top, "Panel_Target"), &panel->GetTransform());
}

TEST_F(MonoBehaviourUtilsTest, FindChildRecursivelyMatchesPartsOfActiveNamesDepthFirst) {
    engine::Transform& top = root->GetTransform();
    EXPECT_EQ(MonoBehaviourUtils::FindChildRecursively(top, "Target"), &deepTarget->GetTransform())
        << "depth-first, skipping the inactive branch";
    // The starting transform is itself a candidate: "oo" is part of "Root".
    EXPECT_EQ(MonoBehaviourUtils::FindChildRecursively(top, "oo"), &top);
    EXPECT_EQ(MonoBehaviourUtils::FindChildRecursively(top, "Panel"), &panel->GetTransform());
    // Here the search starts on the inactive object, and that alone is enough to end it without a
    // match.
    EXPECT_EQ(MonoBehaviourUtils::FindChildRecursively(inactiveB->GetTransform(), "Target"), nullptr);
    EXPECT_EQ(MonoBehaviourUtils::FindChildRecursively(top, "Missing"), nullptr);
}

TEST_F(MonoBehaviourUtilsTest, OriginalNameDropsEveryCloneSuffix) {
    // Both suffixes and the trailing space have to go; stripping a single suffix would leave
    // "Coin(Clone)".
    EXPECT_EQ(MonoBehaviourUtils::OriginalName("Coin(Clone)(Clone) "), "Coin");
}

class RectHelpersTest : public HelpersFixture {
protected:
    engine::RectTransform& MakeRect() {
        // Passing the RectTransform class makes the object carry that kind of transform from the
        // start, which the static_cast below relies on.
        engine::GameObject* object = engine::GameObject::Create("Element", engine::RectTransform::StaticClass());
        return static_cast<engine::RectTransform&>(object->GetTransform());
    }
};

TEST_F(RectHelpersTest, ApplyRectSetsSizeAndCentre) {
    engine::RectTransform& rect = MakeRect();
    MonoBehaviourUtils::ApplyRect(rect, engine::Rect(10, 20, 100, 50));
    EXPECT_EQ(rect.SizeDelta(), (Vector2{100, 50}));
    // The position is the centre of the rect: 10 + 100/2 = 60 and 20 + 50/2 = 45.
    EXPECT_EQ(rect.AnchoredPosition(), (Vector2{60, 45}));
}

TEST_F(RectHelpersTest, ApplyAnchoredRectTurnsScreenPixelsIntoAnchors) {
    // The runtime's screen is 1080 x 1920.
    struct Case {
        engine::Rect rect;
        bool isAnchored;
        Vector2 min;
        Vector2 max;
    };
    // Anchors are fractions of the screen. Plain case: 108/1080 = 0.1 and (108 + 540)/1080 = 0.6.
    // Anchored case: y starts at 960 - 240 = 720, giving 720/1920 = 0.375, and ends at 840/1920 =
    // 0.4375.
    for (const Case& c : {
             Case{{108, 192, 540, 960}, false, {0.1f, 0.1f}, {0.6f, 0.6f}},
             // A banner across the screen, 120 px high, placed 240 px below the centre: the zero
             // x stays at the left edge, the y is taken from the centre.
             Case{{0, -240, 1080, 120}, true, {0, 0.375f}, {1, 0.4375f}},
         }) {
        engine::RectTransform& rect = MakeRect();
        MonoBehaviourUtils::ApplyAnchoredRect(rect, c.rect, c.isAnchored);
        EXPECT_TRUE(Vector2::NearlyEqual(rect.AnchorMin(), c.min)) << rect.AnchorMin().x << "," << rect.AnchorMin().y;
        EXPECT_TRUE(Vector2::NearlyEqual(rect.AnchorMax(), c.max)) << rect.AnchorMax().x << "," << rect.AnchorMax().y;
    }
}

}  // namespace
}  // namespace helperstest
