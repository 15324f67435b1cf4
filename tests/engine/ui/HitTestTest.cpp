// Which elements a screen point hits, topmost first.
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/ui/UiFixture.h"

namespace engine::uitest {
namespace {

// An image with a hole: no hit in the left half of its rectangle.
class HalfImage final : public Image {
    ENGINE_CLASS(HalfImage, Image)

public:
    // Corners 0 and 2 are the bottom-left and top-right, so their mean x is the vertical middle
    // line. For Front, which spans x 50 to 250, that is 150: a point at 60 is refused, one at 160
    // accepted, and 150 itself counts as a hit.
    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera*) const override {
        Vector3 corners[4];
        GetRectTransform()->GetWorldCorners(corners);
        return screenPoint.x >= (corners[0].x + corners[2].x) / 2;
    }
};

// Root canvas "Over" (sorting order 5), made first, with "Popup"; root canvas "Main" (0) with
// two nested canvases that sort on their own, "Low" (-1) and "Raised" (10), then "Back" with
// a child "BackChild", then "Front". Every image covers the point (60, 60).
class HitTestTest : public UiFixture {
public:
    HitTestTest() { Build(); }
    // The order of creation is part of the expectations: Over comes before Main, so Main wins when
    // their sorting orders are equal, and Back comes before Front, so Front lies over it. Building
    // again overwrites the pointers, so the old roots have to be destroyed first.
    void Build() {
        over = MakeCanvas("Over", 5);
        MakeImage("Popup", *over, {0, 0, 80, 80});
        main = MakeCanvas("Main", 0);
        low = MakeCanvas("Low", -1, main);
        MakeImage("LowImage", *low, {0, 0, 100, 100});
        raised = MakeCanvas("Raised", 10, main);
        MakeImage("RaisedImage", *raised, {40, 40, 30, 30});
        back = MakeImage("Back", *main, {0, 0, 600, 600});
        MakeImage("BackChild", *back, {10, 10, 100, 100});
        front = MakeImage("Front", *main, {50, 50, 200, 200});
    }
    GameObject* over = nullptr;
    GameObject* main = nullptr;
    GameObject* low = nullptr;
    GameObject* raised = nullptr;
    GameObject* back = nullptr;
    GameObject* front = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(HitTestTest, CanvasesGoBySortingOrderThenHierarchyAndWithinOneLaterSiblingsAndChildrenAreOnTop) {
    // Sorting orders 10, 5, 0 and -1 give RaisedImage, Popup, the three images of Main and
    // LowImage. Within Main, Front is the later sibling and BackChild is drawn over its parent
    // Back.
    EXPECT_EQ(HitNames({60, 60}), (Names{"RaisedImage", "Popup", "Front", "BackChild", "Back", "LowImage"}));
    EXPECT_EQ(TopName({60, 60}), "RaisedImage");
    EXPECT_EQ(HitNames({90, 90}), (Names{"Front", "BackChild", "Back", "LowImage"})) << "outside the popup and the raised image";
    // Back spans 0 to 600 on both axes, so this is exactly its top-right corner.
    EXPECT_EQ(HitNames({600, 600}), Names{}) << "the maximum edges are outside";
    EXPECT_EQ(TopName({2000, 60}), "none");
}

TEST_F(HitTestTest, WhatTakesAnElementOutOfTheHitTest) {
    struct Case {
        const char* name;
        std::function<void(HitTestTest&)> change;
        Names hits;
    };
    // The hits are those expected at (60, 60) after the one change. Scaled by 0.04, Front is 8
    // units wide and ends at 58, short of the point; turned by 180 degrees about its corner at
    // (50, 50), it lies to the left of and below that corner.
    const Case cases[] = {
        {"raycast target off", [](HitTestTest& t) { t.front->GetComponent<Image>()->SetRaycastTarget(false); },
         {"RaisedImage", "Popup", "BackChild", "Back", "LowImage"}},
        {"image disabled", [](HitTestTest& t) { t.front->GetComponent<Image>()->SetEnabled(false); },
         {"RaisedImage", "Popup", "BackChild", "Back", "LowImage"}},
        {"object inactive", [](HitTestTest& t) { t.front->SetActive(false); },
         {"RaisedImage", "Popup", "BackChild", "Back", "LowImage"}},
        {"parent inactive", [](HitTestTest& t) { t.back->SetActive(false); }, {"RaisedImage", "Popup", "Front", "LowImage"}},
        {"canvas disabled", [](HitTestTest& t) { t.over->GetComponent<Canvas>()->SetEnabled(false); },
         {"RaisedImage", "Front", "BackChild", "Back", "LowImage"}},
        {"raycaster disabled", [](HitTestTest& t) { t.over->GetComponent<GraphicRaycaster>()->SetEnabled(false); },
         {"RaisedImage", "Front", "BackChild", "Back", "LowImage"}},
        {"a disabled canvas hides its nested canvases", [](HitTestTest& t) { t.main->GetComponent<Canvas>()->SetEnabled(false); },
         {"Popup"}},
        {"nested canvases receive through their own raycasters",
         [](HitTestTest& t) { t.main->GetComponent<GraphicRaycaster>()->SetEnabled(false); }, {"RaisedImage", "Popup", "LowImage"}},
        {"without a raycaster of its own a canvas uses the nearest one above",
         [](HitTestTest& t) {
             // RaisedImage now depends on the raycaster of Main, and that is switched off next, so
             // it drops out together with the images of Main. LowImage stays because Low still has
             // a raycaster of its own.
             Object::DestroyImmediate(t.raised->GetComponent<GraphicRaycaster>());
             t.main->GetComponent<GraphicRaycaster>()->SetEnabled(false);
         },
         {"Popup", "LowImage"}},
        {"made first sibling", [](HitTestTest& t) { t.front->GetTransform().SetAsFirstSibling(); },
         {"RaisedImage", "Popup", "BackChild", "Back", "Front", "LowImage"}},
        {"sorting order lowered", [](HitTestTest& t) { t.over->GetComponent<Canvas>()->SetSortingOrder(-5); },
         {"RaisedImage", "Front", "BackChild", "Back", "LowImage", "Popup"}},
        {"equal orders: the later root is on top", [](HitTestTest& t) { t.over->GetComponent<Canvas>()->SetSortingOrder(0); },
         {"RaisedImage", "Front", "BackChild", "Back", "Popup", "LowImage"}},
        {"override sorting off: drawn in line with the parent canvas",
         [](HitTestTest& t) { t.raised->GetComponent<Canvas>()->SetOverrideSorting(false); },
         {"Popup", "Front", "BackChild", "Back", "RaisedImage", "LowImage"}},
        {"scaled down off the point", [](HitTestTest& t) { t.front->GetTransform().SetLocalScale({0.04f, 0.04f, 1}); },
         {"RaisedImage", "Popup", "BackChild", "Back", "LowImage"}},
        {"rotated half a turn about its corner", [](HitTestTest& t) { t.front->GetTransform().SetLocalEulerAngles({0, 0, 180}); },
         {"RaisedImage", "Popup", "BackChild", "Back", "LowImage"}},
        {"the element's own hit test says no",
         [](HitTestTest& t) {
             // The plain image would still accept the point and keep Front in the list, so it is
             // taken out first. That leaves the half image to decide, and it refuses x = 60
             // because its middle is at 150.
             t.front->GetComponent<Image>()->SetRaycastTarget(false);
             t.front->AddComponent<HalfImage>();
         },
         {"RaisedImage", "Popup", "BackChild", "Back", "LowImage"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an unchanged tree. Destroying the two roots takes the nested
        // canvases and images with them, and it has to be immediate, or leftovers of the previous
        // case could show up in the hits.
        for (GameObject* root : {over, main}) Object::DestroyImmediate(root);
        Build();
        c.change(*this);
        EXPECT_EQ(HitNames({60, 60}), c.hits);
    }
}

TEST_F(HitTestTest, AnOverriddenHitTestDecidesInsideTheRectangle) {
    front->GetComponent<Image>()->SetRaycastTarget(false);
    front->AddComponent<HalfImage>();
    // The point is inside Front but left of 150. It is also beyond BackChild, which ends at 110,
    // so the next element down is Back.
    EXPECT_EQ(TopName({120, 200}), "Back") << "left half of the front image";
    EXPECT_EQ(TopName({160, 200}), "Front");
}

// Leaves the point misses are passed over without their poses being taken; these are the
// cases where the leaf's own placement is not just its anchored rectangle.
TEST_F(HitTestTest, ALeafIsHitWhereItIsPlacedMovedScaledOrTurned) {
    // Back starts at the screen's bottom-left corner, so the leaf's numbers are screen points too.
    // At 300 to 320 it is clear of Front and BackChild, and a miss falls through to Back.
    GameObject* leaf = MakeImage("Leaf", *back, {300, 300, 20, 20});
    EXPECT_EQ(TopName({310, 310}), "Leaf");

    leaf->GetTransform().SetLocalPosition({400, 100, 0});
    EXPECT_EQ(TopName({410, 110}), "Leaf") << "moved through its transform";
    EXPECT_EQ(TopName({310, 310}), "Back");

    // With its pivot at (400, 100), the leaf now reaches to (460, 160). Unscaled it would end at
    // (420, 120) and miss the point tested.
    leaf->GetTransform().SetLocalScale({3, 3, 1});
    EXPECT_EQ(TopName({455, 155}), "Leaf") << "scaled up from its bottom-left pivot";

    // The scale is reset so that the turn alone decides. A quarter turn carries the leaf's height
    // to the left of the pivot: it covers x 380 to 400 instead of 400 to 420, with y still 100 to
    // 120.
    leaf->GetTransform().SetLocalScale({1, 1, 1});
    leaf->GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    EXPECT_EQ(TopName({390, 110}), "Leaf") << "turned a quarter about its pivot";
    EXPECT_EQ(TopName({410, 110}), "Back");

    leaf->SetActive(false);
    EXPECT_EQ(TopName({390, 110}), "Back");
}

}  // namespace
}  // namespace engine::uitest
