/*
 * Sends finger input through the event system to UI elements and checks who gets the down, the up
 * and the click. Down, Move, Up and Cancel set the input and the next Frame dispatches it.
 * Recorders on the elements log each event with its finger number, and TakeJournal hands over what
 * was logged since the last call. The receiver is searched from the hit element up through its
 * parents, separately for the down and for the click, so one press can have two different targets.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::uitest {
namespace {

using Lines = std::vector<std::string>;

// Destroys an object (at once) when its own object gets the pointer-down.
class DestroyOnDown final : public Behaviour, public IPointerDownHandler {
    ENGINE_CLASS(DestroyOnDown, Behaviour)

public:
    Ref<GameObject> victim;
    // The victim is gone before this handler returns, so the dispatch that called it carries on
    // with the object already destroyed.
    void OnPointerDown(const PointerEventData&) override { Object::DestroyImmediate(victim.Get()); }
};

// "Panel" (0, 0, 400, 400) records; its child "Icon" (10, 10, 50, 50) has no handlers; "Other"
// (500, 0, 100, 100) records.
class EventSystemTest : public UiFixture {
protected:
    EventSystemTest() {
        canvas = MakeCanvas("Canvas");
        panel = MakeImage("Panel", *canvas, {0, 0, 400, 400});
        Record(*panel);
        icon = MakeImage("Icon", *panel, {10, 10, 50, 50});
        other = MakeImage("Other", *canvas, {500, 0, 100, 100});
        Record(*other);
        system = MakeEventSystem();
        Frame();
    }
    // Down and up fall in separate frames, so a tap spans two dispatches. No Move is sent between
    // them: the release position comes from the up alone.
    void Tap(int finger, Vector2 down, Vector2 up) {
        Down(finger, down.x, down.y);
        Frame();
        Up(finger, up.x, up.y);
        Frame();
    }

    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    GameObject* icon = nullptr;
    GameObject* other = nullptr;
    GameObject* system = nullptr;
};

TEST_F(EventSystemTest, DownGoesToTheHandlerAboveTheHitUpToWhoGotTheDownAndClickOnlyForAReleaseOnTheSameElement) {
    struct Case {
        const char* name;
        std::function<void()> play;
        Lines events;
    };
    // A press at (20, 20) hits Icon, which has no handlers, and climbs to Panel. The click depends
    // on where the release lands, not on the path: the finger that went away and came back lifts
    // at (300, 300), off Icon but still on Panel, and clicks.
    const Case cases[] = {
        {"tap on a child without handlers", [this] { Tap(0, {20, 20}, {30, 30}); },
         {"down Panel #0", "up Panel #0", "click Panel #0"}},
        {"released elsewhere", [this] { Tap(0, {20, 20}, {550, 50}); }, {"down Panel #0", "up Panel #0"}},
        {"released outside everything", [this] { Tap(0, {20, 20}, {900, 900}); }, {"down Panel #0", "up Panel #0"}},
        {"moved away and back", [this] {
             Down(0, 20, 20);
             Frame();
             Move(0, 550, 50);
             Frame();
             Up(0, 300, 300);
             Frame();
         },
         {"down Panel #0", "up Panel #0", "click Panel #0"}},
        {"cancelled", [this] {
             Down(0, 20, 20);
             Frame();
             // The finger has not moved, yet a cancel brings the up without the click.
             Cancel(0);
             Frame();
         },
         {"down Panel #0", "up Panel #0"}},
        {"pressed on nothing, released on an element", [this] { Tap(0, {900, 900}, {20, 20}); }, {}},
        {"two fingers, each to its own element", [this] {
             Down(3, 20, 20);
             Down(4, 550, 50);
             Frame();
             // Finger 4 went down last but lifts first, and finger 3 follows. Each up has to find
             // its element by finger number, not by the order of the presses.
             Up(4, 550, 50);
             Frame();
             Up(3, 20, 20);
             Frame();
         },
         {"down Panel #3", "down Other #4", "up Other #4", "click Other #4", "up Panel #3", "click Panel #3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.play();
        EXPECT_EQ(TakeJournal(), c.events);
        EXPECT_FALSE(system->GetComponent<EventSystem>()->IsPointerDown(0));
    }
}

TEST_F(EventSystemTest, TheClickGoesToTheNearestClickHandlerEvenWhenTheDownWentHigherUp) {
    // The button handles the click but not the down, so the down climbs past it to the panel's
    // recorder.
    auto* button = icon->AddComponent<Button>();
    int clicks = 0;
    button->OnClick.Add([&] { ++clicks; });
    Tap(0, {20, 20}, {30, 30});
    EXPECT_EQ(TakeJournal(), (Lines{"down Panel #0", "up Panel #0"})) << "the button took the click";
    EXPECT_EQ(clicks, 1);
    // The point (200, 200) is on Panel but outside Icon, which ends at 60, so the release finds a
    // different click handler from the press.
    Tap(0, {20, 20}, {200, 200});
    EXPECT_EQ(clicks, 1) << "released on the panel, which is not the button";
}

TEST_F(EventSystemTest, SwitchedOffItReleasesWhatIsPressedWithoutAClickAndTakesNoPresses) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> off;
        std::function<void(GameObject&)> on;  // empty: it stays off
    };
    const Case cases[] = {
        {"object deactivated", [](GameObject& s) { s.SetActive(false); }, [](GameObject& s) { s.SetActive(true); }},
        {"component disabled", [](GameObject& s) { s.GetComponent<EventSystem>()->SetEnabled(false); },
         [](GameObject& s) { s.GetComponent<EventSystem>()->SetEnabled(true); }},
        {"destroyed", [](GameObject& s) { Object::Destroy(&s); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Down(0, 20, 20);
        Frame();
        c.off(*system);
        // No release has been sent and the finger is still down, so the up in the journal comes
        // from switching the system off.
        Frame();
        EXPECT_EQ(TakeJournal(), (Lines{"down Panel #0", "up Panel #0"})) << "released at once";
        Down(1, 550, 50);
        Frame();
        EXPECT_EQ(TakeJournal(), Lines{}) << "a press while off is ignored";
        // Both fingers are still down when the system comes back. Their releases must not match
        // any press, neither the one already released nor the one it ignored.
        if (c.on) c.on(*system);
        Up(0, 20, 20);
        Frame();
        Up(1, 550, 50);
        Frame();
        EXPECT_EQ(TakeJournal(), Lines{}) << "no click and no second up for the old presses";
        // The destroyed system cannot come back, so the loop ends before the tap that needs a
        // working one. This case has to stay last in the table.
        if (!c.on) break;
        Tap(2, {550, 50}, {550, 50});
        EXPECT_EQ(TakeJournal(), (Lines{"down Other #2", "up Other #2", "click Other #2"})) << "back on";
    }
}

TEST_F(EventSystemTest, OnlyTheFirstEnabledSystemDispatchesAndTheNextTakesOverWhenItGoes) {
    GameObject* second = MakeEventSystem();
    Frame();
    EXPECT_EQ(EventSystem::Current(), system->GetComponent<EventSystem>());
    Tap(0, {20, 20}, {20, 20});
    EXPECT_EQ(TakeJournal(), (Lines{"down Panel #0", "up Panel #0", "click Panel #0"})) << "once, not twice";
    // The handover needs no frame: Current answers with the second system directly after this
    // call.
    system->SetActive(false);
    EXPECT_EQ(EventSystem::Current(), second->GetComponent<EventSystem>());
    Tap(0, {20, 20}, {20, 20});
    EXPECT_EQ(TakeJournal(), (Lines{"down Panel #0", "up Panel #0", "click Panel #0"}));
}

TEST_F(EventSystemTest, AHandlerThatDestroysElementsDuringDispatchLeavesNoDeliveryToThem) {
    // Destroys its own object before the recorder beside it is reached.
    auto* destroyer = other->AddComponent<DestroyOnDown>();
    destroyer->victim = other;
    // Moved to the front of the component list, ahead of the recorder.
    Object::DestroyImmediate(other->GetComponent<Recorder>());
    // Removing the recorder and adding a new one is what puts it behind the destroyer. In the old
    // order it would have logged the down first.
    Record(*other);
    Tap(0, {550, 50}, {550, 50});
    EXPECT_EQ(TakeJournal(), Lines{});

    // Destroys the press's click target (the panel) while the down goes to its child.
    auto* iconKiller = icon->AddComponent<DestroyOnDown>();
    iconKiller->victim = panel;
    Tap(1, {20, 20}, {20, 20});
    EXPECT_EQ(TakeJournal(), Lines{});
    // The press still ends with its release, even though its click target is gone.
    EXPECT_FALSE(system->GetComponent<EventSystem>()->IsPointerDown(1));
}

TEST_F(EventSystemTest, APressedElementDestroyedBeforeTheReleaseGetsNoUpAndNoClick) {
    Down(0, 20, 20);
    Frame();
    // This destroy is deferred, so a frame has to run before the release for the panel to be gone
    // by then.
    Object::Destroy(panel);
    Frame();
    Up(0, 20, 20);
    Frame();
    EXPECT_EQ(TakeJournal(), (Lines{"down Panel #0"}));
}

TEST_F(EventSystemTest, ButtonsBelowANonInteractableCanvasGroupTakeNoClicks) {
    struct Case {
        const char* name;
        std::function<void()> groups;
        bool clicks;
    };
    const Case cases[] = {
        {"no group", [] {}, true},
        {"interactable group above", [this] { canvas->AddComponent<CanvasGroup>(); }, true},
        {"non-interactable group above", [this] { canvas->AddComponent<CanvasGroup>()->SetInteractable(false); },
         false},
        {"on the button's own object", [this] { icon->AddComponent<CanvasGroup>()->SetInteractable(false); }, false},
        {"an interactable inner group does not lift an outer one",
         [this] {
             canvas->AddComponent<CanvasGroup>()->SetInteractable(false);
             panel->AddComponent<CanvasGroup>();
         },
         false},
        {"a disabled group does not count",
         [this] {
             auto* group = panel->AddComponent<CanvasGroup>();
             group->SetInteractable(false);
             group->SetEnabled(false);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* iconObject = icon;
        auto* button = iconObject->AddComponent<Button>();
        int clicks = 0;
        button->OnClick.Add([&] { ++clicks; });
        c.groups();
        // One enabled group that is not interactable, on the button's own object or on a parent,
        // is enough to refuse the click. The groups were added after the button, which has to
        // notice them all the same.
        EXPECT_EQ(button->IsInteractable(), c.clicks);
        Tap(0, {20, 20}, {20, 20});
        EXPECT_EQ(clicks, c.clicks ? 1 : 0);
        // The expected lines are the same whether or not the click counts: a refusing button still
        // takes the click, so it does not climb on to the panel's recorder.
        EXPECT_EQ(TakeJournal(), (Lines{"down Panel #0", "up Panel #0"})) << "plain handlers are not gated";
        // The cases share one set of objects, so each removes the groups and the button it added.
        // A group left on the canvas would block the button in the next case.
        for (GameObject* at : {canvas, panel, icon})
            for (CanvasGroup* group : at->GetComponents<CanvasGroup>()) Object::DestroyImmediate(group);
        Object::DestroyImmediate(button);
    }
}

}  // namespace
}  // namespace engine::uitest
