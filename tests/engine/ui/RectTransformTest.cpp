/*
 * Checks where a RectTransform ends up on screen and who is told when its rectangle changes. The
 * fixture hangs a panel with a known position under a root canvas, tests add children with chosen
 * anchors, pivot and size, and the world corners are compared with screen points worked out by
 * hand. Changes then come from several sides: a resized parent, moves through the plain transform,
 * a new parent, loaded fields and copying. Two helper components listen for dimension changes, one
 * counting them and one altering the hierarchy from inside the notification.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/content/Instantiate.h"
#include "engine/content/ObjectFields.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::uitest {
namespace {

class DimensionsRecorder final : public Behaviour, public IRectTransformDimensionsChangeHandler {
    ENGINE_CLASS(DimensionsRecorder, Behaviour)

public:
    int changes = 0;
    void OnRectTransformDimensionsChange() override { ++changes; }
};

// Acts on the hierarchy from inside the dimensions notification, as layout handlers do.
class HierarchyChanger final : public Behaviour, public IRectTransformDimensionsChangeHandler {
    ENGINE_CLASS(HierarchyChanger, Behaviour)

public:
    enum class Action { AddSiblings, DestroySibling };
    Action action = Action::AddSiblings;
    // Has to be set before the resize when the action is DestroySibling, since the handler
    // destroys whatever it refers to.
    Ref<GameObject> sibling;  // for DestroySibling
    int changes = 0;
    void OnRectTransformDimensionsChange() override {
        ++changes;
        if (action == Action::DestroySibling) {
            Object::DestroyImmediate(sibling.Get());
            return;
        }
        // Enough to make the parent's child list grow its storage.
        Transform* parent = GetGameObject()->GetTransform().GetParent();
        // The additions happen on each notification, so a second one would leave 128 new children
        // and fail the check for exactly 64.
        for (int i = 0; i < 64; ++i) {
            GameObject* added = GameObject::Create("Added", RectTransform::StaticClass());
            added->GetTransform().SetParent(parent, false);
        }
    }
};

// Resolves every reference to null. That is enough here because the fields being read hold plain
// numbers and refer to no other object.
class NoReferences final : public ReadContext {
public:
    Object* ResolveLocal(const std::string&) override { return nullptr; }
    Object* ResolveGuid(const std::string&) override { return nullptr; }
};

// Compares x and y within a thousandth and leaves z out, so a wrong depth would go unnoticed.
void ExpectNear(Vector3 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// A 400 x 300 panel whose bottom-left corner is at screen point (100, 200).
class RectTransformTest : public UiFixture {
protected:
    RectTransformTest() {
        canvas = MakeCanvas("Canvas");
        panel = MakeElement("Panel", *canvas, {100, 200, 400, 300});
    }
    // The size delta is added to the span between the anchors and is the full size only when the
    // anchors coincide. The parent is set without keeping the world pose, and the layout values
    // are then written one by one.
    RectTransform& Child(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchored, Vector2 sizeDelta) {
        GameObject* object = GameObject::Create("Child", RectTransform::StaticClass());
        object->GetTransform().SetParent(&panel->GetTransform(), false);
        RectTransform& rect = Rect(*object);
        rect.SetAnchorMin(anchorMin);
        rect.SetAnchorMax(anchorMax);
        rect.SetPivot(pivot);
        rect.SetSizeDelta(sizeDelta);
        rect.SetAnchoredPosition(anchored);
        return rect;
    }
    // Corners run clockwise from the bottom-left. Two points describe all four only while the
    // sides are parallel to the screen's, so this does not suit a rotated element.
    static void ExpectCorners(const RectTransform& rect, Vector2 bottomLeft, Vector2 topRight) {
        Vector3 corners[4];
        rect.GetWorldCorners(corners);
        ExpectNear(corners[0], bottomLeft, "bottom-left");
        ExpectNear(corners[1], {bottomLeft.x, topRight.y}, "top-left");
        ExpectNear(corners[2], topRight, "top-right");
        ExpectNear(corners[3], {topRight.x, bottomLeft.y}, "bottom-right");
    }

    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
};

// Size is the anchor span times the parent's size plus the size delta, and the pivot sits at the
// anchored position from the anchor point. In the horizontal band, the width is 400 - 10 = 390 and
// the height 0 + 60. The pivot is 5 from the left and 150 + 20 = 170 up, which is screen point
// (105, 370), and with the pivot at half height the bottom edge is at 340.
TEST_F(RectTransformTest, TheRectangleFollowsAnchorsPivotAnchoredPositionAndSizeDelta) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        // Measured from the pivot, so a centred pivot gives negative minimum values. The type is
        // qualified because plain Rect names the fixture's helper function here.
        engine::Rect local;
        Vector2 bottomLeft, topRight;  // screen points
    };
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}, {250, 325}, {350, 375}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {-190, -145, 380, 290}, {110, 205}, {490, 495}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 40}, {-50, -40, 50, 40}, {440, 450}, {490, 490}},
        {"horizontal band", {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {5, 20}, {-10, 60}, {0, -30, 390, 60}, {105, 340}, {495, 400}},
        {"off-centre pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {0, 0}, {80, 40}, {-20, -30, 80, 40}, {280, 320}, {360, 360}},
        {"anchors apart, pivot weighs the anchor point", {0.25f, 0}, {0.75f, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0, 200, 300}, {200, 200}, {400, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& rect = Child(c.anchorMin, c.anchorMax, c.pivot, c.anchored, c.sizeDelta);
        EXPECT_EQ(rect.GetRect(), c.local);
        EXPECT_EQ(rect.AnchoredPosition(), c.anchored);
        ExpectCorners(rect, c.bottomLeft, c.topRight);
        Object::DestroyImmediate(rect.GetGameObject());
    }
}

TEST_F(RectTransformTest, ARootCanvasSpansTheScreenAndFollowsItsSize) {
    // The pivot is in the middle of the canvas, hence minimum values of minus half of 1080 and
    // 1920.
    EXPECT_EQ(Rect(*canvas).GetRect(), engine::Rect(-540, -960, 1080, 1920));
    ExpectCorners(Rect(*canvas), {0, 0}, {1080, 1920});
    // The new size reaches the canvas through the forced update. The panel is anchored to the
    // bottom-left corner with a fixed size, so it stays where it was.
    runtime.App().screenWidth = 720;
    runtime.App().screenHeight = 1280;
    Canvas::ForceUpdateCanvases();
    ExpectCorners(Rect(*canvas), {0, 0}, {720, 1280});
    ExpectCorners(Rect(*panel), {100, 200}, {500, 500});
}

TEST_F(RectTransformTest, LocalScaleScalesTheCornersButNotTheRectangle) {
    RectTransform& rect = Child({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
    // Scaling works from the pivot, here the centre at (300, 350): the half width grows from 50 to
    // 100, giving x 200 to 400, while the height is unchanged.
    rect.SetLocalScale({2, 1, 1});
    EXPECT_EQ(rect.GetRect(), engine::Rect(-50, -25, 100, 50));
    ExpectCorners(rect, {200, 325}, {400, 375});
    Rect(*panel).SetLocalScale({0.5f, 0.5f, 1});
    // The panel's origin stays at (100, 200); everything in it halves towards it.
    ExpectCorners(rect, {150, 262.5f}, {250, 287.5f});
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsLeavesTheAnchorsAndAdjustsTheSizeDelta) {
    RectTransform& stretched = Child({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The anchors span the whole 400 x 300 panel, so the size delta has to take away the
    // difference: 100 - 400 = -300 and 40 - 300 = -260.
    stretched.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    stretched.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 40);
    EXPECT_EQ(stretched.SizeDelta(), Vector2(-300, -260));
    EXPECT_EQ(stretched.GetRect().Size(), Vector2(100, 40));
    EXPECT_EQ(stretched.AnchorMin(), Vector2(0, 0));
    EXPECT_EQ(stretched.AnchorMax(), Vector2(1, 1));
}

TEST_F(RectTransformTest, ResizingAParentKeepsChildrenOnTheirAnchorsAndTellsThoseWhoseRectangleChanged) {
    RectTransform& corner = Child({1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 40});
    RectTransform& stretched = Child({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10});
    RectTransform& centred = Child({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
    // The recorders are added once the children are in place, so their counts start at zero and
    // leave out the changes made while setting up.
    auto* panelSeen = panel->AddComponent<DimensionsRecorder>();
    auto* cornerSeen = corner.GetGameObject()->AddComponent<DimensionsRecorder>();
    auto* stretchedSeen = stretched.GetGameObject()->AddComponent<DimensionsRecorder>();
    auto* centredSeen = centred.GetGameObject()->AddComponent<DimensionsRecorder>();

    // The panel's pivot is its bottom-left corner, so it grows to the right and its right edge
    // moves from 500 to 700. The corner child, 10 in from there, ends at 690, and the centre moves
    // from 300 to 400.
    Rect(*panel).SetSizeDelta({600, 300});
    // Read through the transform, not the rectangle API: the children moved already.
    EXPECT_EQ(corner.GetPosition(), Vector3(690, 490, 0));
    ExpectCorners(corner, {640, 450}, {690, 490});
    ExpectCorners(stretched, {110, 205}, {690, 495});
    ExpectCorners(centred, {350, 325}, {450, 375});
    EXPECT_EQ(corner.AnchoredPosition(), Vector2(-10, -10));
    EXPECT_EQ(panelSeen->changes, 1);
    EXPECT_EQ(stretchedSeen->changes, 1);
    EXPECT_EQ(cornerSeen->changes, 0) << "moved, but its rectangle is the same";
    EXPECT_EQ(centredSeen->changes, 0);

    corner.SetAnchorMin({0.5f, 1});
    EXPECT_EQ(cornerSeen->changes, 1) << "anchors changed";
    Rect(*panel).SetSizeDelta({600, 300});
    EXPECT_EQ(panelSeen->changes, 1) << "the same size again is no change";
}

TEST_F(RectTransformTest, DimensionHandlersMayChangeTheHierarchyTheLayoutIsWalking) {
    // A handler that adds elements under its own parent, or destroys a sibling, while a resize
    // walks that parent's children. The panel's children stretch (all change with it); so does
    // a nested group, whose children are walked one level further down.
    struct Case {
        const char* name;
        HierarchyChanger::Action action;
        bool nested;          // the handler sits in the nested group rather than on the panel
        int victimOffset;     // for DestroySibling: the sibling before (-1) or after (+1)
    };
    const Case cases[] = {
        {"adds siblings", HierarchyChanger::Action::AddSiblings, false, 0},
        {"destroys the next sibling", HierarchyChanger::Action::DestroySibling, false, +1},
        {"destroys the previous sibling", HierarchyChanger::Action::DestroySibling, false, -1},
        {"adds siblings one level down", HierarchyChanger::Action::AddSiblings, true, 0},
        {"destroys the next sibling one level down", HierarchyChanger::Action::DestroySibling, true, +1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* area = MakeElement("Area", *panel, {0, 0, 400, 300});
        GameObject* group = MakeElement("Group", *area, {0, 0, 400, 300});
        auto stretch = [](GameObject& object) {
            RectTransform& rect = Rect(object);
            rect.SetAnchorMin({0, 0});
            rect.SetAnchorMax({1, 1});
            rect.SetSizeDelta({0, 0});
            rect.SetAnchoredPosition({0, 0});
        };
        // The group has to stretch with the area. With a fixed size its own rectangle would not
        // change, and the resize would not reach the elements inside it.
        stretch(*group);
        GameObject* levelParent = c.nested ? group : area;
        std::vector<GameObject*> row;
        std::vector<DimensionsRecorder*> seen;
        for (int i = 0; i < 3; ++i) {
            GameObject* element = MakeElement("Element" + std::to_string(i), *levelParent, {});
            // Done before the recorder is added, so that this change of size is not counted.
            stretch(*element);
            row.push_back(element);
            seen.push_back(element->AddComponent<DimensionsRecorder>());
        }
        // The changer sits on the middle element, so there is a sibling on either side: one the
        // walk has already passed and one it has yet to reach.
        auto* changer = row[1]->AddComponent<HierarchyChanger>();
        changer->action = c.action;
        // With an offset of 0 this is the changer's own element, which is harmless because the
        // victim is used just in the destroying cases.
        GameObject* victim = row[static_cast<std::size_t>(1 + c.victimOffset)];
        if (c.action == HierarchyChanger::Action::DestroySibling) changer->sibling = victim;
        // Turns false once the object is destroyed, which the raw pointer cannot show.
        const Ref<GameObject> victimRef(victim);
        // Counted after the row is complete. In the cases that are not nested the group is a child
        // of the area as well, so the number differs between cases and is not written out.
        const int childrenBefore = levelParent->GetTransform().ChildCount();

        // The one resize under test: the handlers run inside this call, while the children are
        // being walked.
        Rect(*area).SetSizeDelta({200, 100});

        EXPECT_EQ(changer->changes, 1);
        for (std::size_t i = 0; i < row.size(); ++i) {
            // The victim's recorder was destroyed along with it, so its pointer must not be read.
            // The address is merely compared.
            if (c.action == HierarchyChanger::Action::DestroySibling && row[i] == victim) continue;
            EXPECT_EQ(seen[i]->changes, 1) << "element " << i;
            // Added or destroyed siblings must not disturb the rest: the survivors still fill the
            // area, which starts at (100, 200) and is now 200 x 100.
            ExpectCorners(Rect(*row[i]), {100, 200}, {300, 300});
        }
        if (c.action == HierarchyChanger::Action::DestroySibling) {
            EXPECT_FALSE(victimRef) << "destroyed in the handler";
        } else {
            EXPECT_EQ(levelParent->GetTransform().ChildCount(), childrenBefore + 64);
        }
        Object::DestroyImmediate(area);
    }
}

TEST_F(RectTransformTest, MovesMadeThroughTheTransformBecomeTheAnchoredPosition) {
    RectTransform& rect = Child({1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 40});
    // The local position is measured from the panel's bottom-left pivot, while the anchor is its
    // top-right corner at (400, 300): 300 - 400 = -100 and 100 - 300 = -200.
    rect.SetLocalPosition({300, 100, 0});
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(-100, -200));
    ExpectCorners(rect, {350, 260}, {400, 300});

    // Re-parented keeping the world pose: same place, anchored to the new parent.
    rect.SetParent(&canvas->GetTransform(), true);
    ExpectCorners(rect, {350, 260}, {400, 300});
    // The pivot stays at screen point (400, 300) and is now measured from the canvas's top-right
    // corner at (1080, 1920).
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(400 - 1080, 300 - 1920));

    // Re-parented keeping the local pose: the anchored position stays, the place follows.
    rect.SetParent(&panel->GetTransform(), false);
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(-680, -1620));
    // The panel's top-right corner is at (500, 500), so the same offsets now put the pivot at
    // (-180, -1120), off the screen.
    ExpectCorners(rect, {500 - 680 - 50, 500 - 1620 - 40}, {500 - 680, 500 - 1620});
}

TEST_F(RectTransformTest, FieldsSetAsContentSetsThemPlaceTheElement) {
    GameObject* object = GameObject::Create("FromContent", RectTransform::StaticClass());
    object->GetTransform().SetParent(&panel->GetTransform(), false);
    NoReferences context;
    // The local position given as well loses: the anchored position is the element's truth.
    ASSERT_TRUE(ReadObjectFields(Rect(*object),
                                 {{"anchorMin", {{"x", 1}, {"y", 0}}},
                                  {"anchorMax", {{"x", 1}, {"y", 0}}},
                                  {"pivot", {{"x", 1}, {"y", 0}}},
                                  {"anchoredPosition", {{"x", -5}, {"y", 15}}},
                                  {"sizeDelta", {{"x", 60}, {"y", 30}}},
                                  {"localPosition", {{"x", 7}, {"y", 7}, {"z", 0}}}},
                                 context));
    // The anchor is the panel's bottom-right corner at (500, 200). Moving 5 left and 15 up puts
    // the pivot at (495, 215), with the 60 x 30 rectangle to the left of and above it.
    ExpectCorners(Rect(*object), {435, 215}, {495, 245});
}

TEST_F(RectTransformTest, ACopyUnderAnotherParentKeepsItsAnchoredPosition) {
    RectTransform& rect = Child({1, 0}, {1, 0}, {1, 0}, {-5, 15}, {60, 30});
    GameObject* copy = Instantiate(*rect.GetGameObject(), &canvas->GetTransform());
    ASSERT_NE(copy, nullptr);
    // Rect casts without checking, so the copy is first shown to have a RectTransform.
    ASSERT_NE(RectTransform::Of(&copy->GetTransform()), nullptr);
    EXPECT_EQ(Rect(*copy).AnchoredPosition(), Vector2(-5, 15));
    // The same offset now counts from the canvas's bottom-right corner at (1080, 0), which puts
    // the pivot at (1075, 15).
    ExpectCorners(Rect(*copy), {1015, 15}, {1075, 45});
}

}  // namespace
}  // namespace engine::uitest
