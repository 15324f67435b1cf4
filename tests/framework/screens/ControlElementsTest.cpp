/*
 * Checks the order in which a screen's control elements appear when some wait for others, and how
 * hiding or switching off an element affects those waits. The elements are children of one menu
 * screen, are linked to each other through configured handles, and are driven either by the
 * screen's Show and Hide or directly by TryShow. What happens is written to a journal that a test
 * takes and compares line by line, so setup lines have to be dropped before the part under test.
 * Two further tests cover switchables that invert their input and buttons that pass on clicks only
 * while their screen is shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/screens/ButtonBase.h"
#include "tests/framework/screens/ScreensFixture.h"

namespace screenstest {
namespace {

using Lines = std::vector<std::string>;

// Counts the clicks it is given.
class CountingButton : public ButtonBase {
    ENGINE_CLASS_IN("ScreensTest", CountingButton, ButtonBase)

public:
    void Click() override { ++clicks; }
    int clicks = 0;
};
ENGINE_REGISTER(CountingButton);

class ControlElementsTest : public ScreensTest {
protected:
    // A control element with its canvas group on its own child of the screen.
    RecordingControlElement* Element(ScreenBase& screen, const std::string& name) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->GetTransform().SetParent(&screen.GetTransform(), false);
        // Visible and Invisible read this group without a null check, so an element handed to them
        // needs one on its own object.
        object->AddComponent<engine::CanvasGroup>();
        return object->AddComponent<RecordingControlElement>();
    }
    // The awaited elements are stored as handles, so they must exist before this call.
    void WaitFor(RecordingControlElement& element, const std::vector<RecordingControlElement*>& awaited) {
        nlohmann::json handles = nlohmann::json::array();
        for (auto* other : awaited) handles.push_back(Handle(other));
        Configure(element, {{"_waitElements", handles}});
    }
    // Visible and Invisible are not opposites: a half-faded group, or one with alpha 1 that takes
    // no input, satisfies neither. Tests should ask for the state they mean instead of negating
    // the other.
    static bool Visible(RecordingControlElement& element) {
        const engine::CanvasGroup* group = element.GetComponent<engine::CanvasGroup>();
        return group->Alpha() == 1 && group->Interactable();
    }
    static bool Invisible(RecordingControlElement& element) {
        const engine::CanvasGroup* group = element.GetComponent<engine::CanvasGroup>();
        return group->Alpha() == 0 && !group->Interactable();
    }
    // Sets the screen's element list, creates the screen and drops the journal lines this caused.
    // An empty list leaves the elements out of the screen's Show, so a test can drive them one by
    // one with TryShow. It may be called again on the same menu with another list.
    MenuScreen* Menu(const std::vector<RecordingControlElement*>& elements) {
        nlohmann::json handles = nlohmann::json::array();
        for (auto* element : elements) handles.push_back(Handle(element));
        Configure(*menu, {{"controlElements", handles}});
        menu->Create();
        ReleaseJournal();
        return menu;
    }

    // Set while the fixture is constructed, which is after the ScreensTest constructor but before
    // SetUp runs.
    MenuScreen* menu = LiveScreen<MenuScreen>("MenuScreen");
};

TEST_F(ControlElementsTest, ElementsAppearInDependencyOrderWhateverTheirListOrder) {
    RecordingControlElement* title = Element(*menu, "title");
    RecordingControlElement* play = Element(*menu, "play");
    RecordingControlElement* shop = Element(*menu, "shop");
    WaitFor(*shop, {play, title});
    WaitFor(*play, {title});
    // The list is the reverse of the dependency order: shop waits for play and title, and play
    // waits for title. Showing in list order would therefore put shop first.
    Menu({shop, play, title});

    menu->Show();
    EXPECT_EQ(TakeJournal(), (Lines{"MenuScreen.Show", "title shown", "play shown", "shop shown"}));
    for (auto* element : {title, play, shop}) EXPECT_TRUE(Visible(*element)) << element->GetName();
    EXPECT_EQ(shop->WaitTargetCount(), 0);
}

TEST_F(ControlElementsTest, AnElementWaitingForTwoShowsRightAfterTheSecondAndOnlyOnce) {
    RecordingControlElement* left = Element(*menu, "left");
    RecordingControlElement* right = Element(*menu, "right");
    RecordingControlElement* both = Element(*menu, "both");
    WaitFor(*both, {left, right});
    Menu({});

    // Neither awaited element is shown yet, so the call only starts two waits and leaves the
    // element invisible.
    both->TryShow();
    EXPECT_EQ(both->WaitTargetCount(), 2);
    EXPECT_TRUE(Invisible(*both));
    left->TryShow();
    EXPECT_EQ(TakeJournal(), (Lines{"left shown"}));
    right->TryShow();
    EXPECT_EQ(TakeJournal(), (Lines{"right shown", "both shown"}));
    // Showing left a second time would journal "both shown" again if the waiter were still
    // subscribed to it.
    left->Hide();
    left->TryShow();
    EXPECT_EQ(TakeJournal(), (Lines{"left shown"})) << "the waiter's subscriptions ended with its show";
}

TEST_F(ControlElementsTest, SwitchedOffElementsAreSkippedByWaitersAndNeverShown) {
    RecordingControlElement* off = Element(*menu, "off");
    RecordingControlElement* inactive = Element(*menu, "inactive");
    RecordingControlElement* waiter = Element(*menu, "waiter");
    // There are two ways to be switched off, the element's own flag and an inactive game object,
    // and a waiter must ignore both kinds.
    off->SetIsActive(false);
    inactive->GetGameObject()->SetActive(false);
    WaitFor(*waiter, {off, inactive});
    Menu({off, inactive, waiter});

    menu->Show();
    EXPECT_EQ(TakeJournal(), (Lines{"MenuScreen.Show", "waiter shown"})) << "nothing switched off is waited for";
    EXPECT_TRUE(Invisible(*off));
    EXPECT_FALSE(off->IsShowed());
    EXPECT_TRUE(Visible(*waiter));
}

TEST_F(ControlElementsTest, HidingAWaitingElementDropsItsWaits) {
    RecordingControlElement* first = Element(*menu, "first");
    RecordingControlElement* second = Element(*menu, "second");
    WaitFor(*second, {first});
    Menu({});

    second->TryShow();
    // Hide has to end the wait begun by TryShow; otherwise the show of first on the next line
    // would bring second up after it was hidden.
    second->Hide();
    first->TryShow();
    EXPECT_EQ(TakeJournal(), (Lines{"first shown"}));
    EXPECT_TRUE(Invisible(*second));

    // A screen hide hides every element, and the next show starts the waits again.
    Menu({second, first});
    menu->Show();
    menu->Hide(std::nullopt);
    EXPECT_FALSE(first->IsShowed());
    EXPECT_TRUE(Invisible(*first));
    ReleaseJournal();
    menu->Show();
    EXPECT_EQ(TakeJournal(), (Lines{"MenuScreen.Show", "first shown", "second shown"}));
}

TEST_F(ControlElementsTest, AnInverseSwitchableShowsTheOppositeLook) {
    struct Case {
        bool inverse;
        bool asked;
        bool received;
    };
    // The look receives asked when not inverse and its negation otherwise, so inverse with asked
    // true gives false.
    for (const Case c : {Case{false, true, true}, Case{false, false, false}, Case{true, true, false}, Case{true, false, true}}) {
        auto* switchable = engine::GameObject::Create("Look")->AddComponent<RecordingSwitchable>();
        Configure(*switchable, {{"_isInverse", c.inverse}});
        switchable->SwitchActivity(c.asked);
        EXPECT_EQ(switchable->received, std::vector<bool>{c.received}) << "inverse " << c.inverse << " asked " << c.asked;
    }
}

TEST_F(ControlElementsTest, AScreenButtonForwardsClicksOnlyWhileItsScreenIsShown) {
    engine::GameObject* object = engine::GameObject::Create("Play");
    object->GetTransform().SetParent(&menu->GetTransform(), false);
    auto* button = object->AddComponent<engine::Button>();
    auto* play = object->AddComponent<CountingButton>();
    menu->Create();
    EXPECT_EQ(play->GetButton(), button) << "the button is taken from the element's own object";
    const engine::PointerEventData click;

    // Of the three clicks, before the show, during it and after the hide, only the middle one
    // counts.
    button->OnPointerClick(click);
    menu->Show();
    button->OnPointerClick(click);
    menu->Hide(std::nullopt);
    button->OnPointerClick(click);
    EXPECT_EQ(play->clicks, 1);
    menu->Show();
    // A second show must not subscribe to the button twice: the click then raises the count from 1
    // to 2, where a double subscription would make it 3.
    menu->Show();
    button->OnPointerClick(click);
    EXPECT_EQ(play->clicks, 2);
}

}  // namespace
}  // namespace screenstest
