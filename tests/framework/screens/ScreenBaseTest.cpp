/*
 * Checks the life of a screen through Create, Initialize, Show and Hide: the order in which each
 * step reaches the screen, the screens it depends on, its components and its events, and when a
 * hide completes. A hide may finish at once, at the end of an animation, or when the screen itself
 * reports it, and a new show may cancel one in progress. Tests without animation use live screens,
 * while animated ones write a controller and a template, install them and work on copies. Screens,
 * components and event handlers write to one shared journal, which is emptied between steps so
 * that each expectation covers a single step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/content/ResourceStore.h"
#include "tests/framework/screens/ScreensFixture.h"

namespace screenstest {
namespace {

using Lines = std::vector<std::string>;

class ScreenBaseTest : public ScreensTest {
protected:
    // A created copy of the template of class T.
    template <class T>
    T* FromTemplate(const std::string& className) {
        // The template has to be written and installed before this load, as ShownAnimatedMenu
        // does.
        auto* prefab = runtime.Service<engine::ResourceStore>().Load<engine::GameObject>("Prefabs/Screens/" + className);
        EXPECT_NE(prefab, nullptr);
        // EXPECT_NE only records the failure and goes on, and the ASSERT form cannot be used in a
        // function that returns a value, so the null case needs its own return.
        if (prefab == nullptr) return nullptr;
        T* screen = engine::Instantiate(*prefab)->GetComponent<T>();
        screen->Create();
        return screen;
    }
    engine::GameObject* Child(engine::Object& parent, const std::string& name, bool active = true) {
        engine::GameObject* child = engine::GameObject::Create(name);
        // The cast is unchecked: parent must be a component, such as a screen, and not a game
        // object.
        child->GetTransform().SetParent(&static_cast<engine::Component&>(parent).GetTransform(), false);
        child->SetActive(active);
        return child;
    }
    // Puts the component on a child object of its own, so it can be inactive while the screen
    // stays active. The label is what the journal shows, and a lower order is reached earlier.
    RecordingComponent* Component(engine::Object& screen, const std::string& label, float order, bool active = true) {
        auto* component = Child(screen, label, active)->AddComponent<RecordingComponent>();
        component->label = label;
        component->order = order;
        return component;
    }
    // The handlers fire once and are then gone, so a further round of events needs another call.
    // One whose event has not happened keeps waiting, which is why a line can turn up at a much
    // later show or hide.
    void Watch(ScreenBase& screen) {
        screen.OnShown.Add([] { Journal().push_back("OnShown"); });
        screen.OnStartHide.Add([] { Journal().push_back("OnStartHide"); });
        screen.OnHide.Add([] { Journal().push_back("OnHide"); });
    }
    // An animated menu screen, shown and through its show animation.
    MenuScreen* ShownAnimatedMenu() {
        // The controller and the template are written first, then installed, and only then can a
        // copy be made.
        WriteController();
        WriteScreenTemplate("MenuScreen", true);
        InstallScreensContent();
        auto* menu = FromTemplate<MenuScreen>("MenuScreen");
        menu->Initialize(Info("first"));
        menu->Show();
        // Enough frames for the show animation to end, so that a following hide starts from the
        // shown state.
        Frames(20);
        ReleaseJournal();
        return menu;
    }
    // A screen without an animator counts as not playing, so the check fails cleanly instead of
    // dereferencing null.
    static bool Playing(ScreenBase& screen, const char* state) {
        auto* animator = screen.GetComponent<engine::Animator>();
        return animator != nullptr && animator->GetCurrentAnimatorStateInfo().IsName(state);
    }
};

TEST_F(ScreenBaseTest, ProtocolReachesDependencyScreensFirstThenComponentsByOrder) {
    auto* game = LiveScreen<GameScreen>("GameScreen");
    auto* menu = LiveScreen<MenuScreen>("MenuScreen", {{"dependencyScreens", {Handle(game)}}});
    // The components are added out of order on purpose: the expected sequence follows the orders
    // -1, 0 and 2, not the order of creation. The inactive one would come between mid and late but
    // is left out.
    Component(*menu, "late", 2);
    Component(*menu, "early", -1);
    Component(*menu, "mid", 0);
    Component(*menu, "asleep", 1, false);
    Watch(*menu);

    menu->Create();
    EXPECT_FALSE(menu->IsActive()) << "creation hides the canvas";
    EXPECT_EQ(TakeJournal(), (Lines{"MenuScreen.Create", "GameScreen.Create", "early.Create", "mid.Create", "late.Create"}));
    menu->Initialize(Info("x"));
    EXPECT_EQ(TakeJournal(), (Lines{"MenuScreen.Initialize x", "GameScreen.Initialize x", "early.Initialize", "mid.Initialize", "late.Initialize"}));
    menu->Show();
    EXPECT_TRUE(menu->IsActive());
    EXPECT_TRUE(menu->Raycaster()->GetEnabled());
    EXPECT_EQ(TakeJournal(), (Lines{"MenuScreen.Show", "GameScreen.Show", "early.Show", "mid.Show", "late.Show", "OnShown"}));

    // The screen's own Show line is still written, but the dependency screen and the components
    // are not reached again.
    menu->Show();
    EXPECT_EQ(TakeJournal(), (Lines{"MenuScreen.Show"})) << "a shown screen is not shown twice";
}

TEST_F(ScreenBaseTest, InactiveComponentsAreDrivenOnlyWhenTheScreenAsksForThem) {
    for (const bool controlInactive : {false, true}) {
        auto* menu = LiveScreen<MenuScreen>("MenuScreen", {{"_shouldControlIncativeComponents", controlInactive}});
        Component(*menu, "awake", 0);
        Component(*menu, "asleep", 1, false);
        menu->Create();
        const Lines expected = controlInactive ? Lines{"MenuScreen.Create", "awake.Create", "asleep.Create"} : Lines{"MenuScreen.Create", "awake.Create"};
        EXPECT_EQ(TakeJournal(), expected) << "control inactive " << controlInactive;
        // Removes this round's screen so that the second setting starts with a fresh one.
        engine::Object::DestroyImmediate(menu->GetGameObject());
    }
}

TEST_F(ScreenBaseTest, ImmediateHideCompletesBeforeComponentsAndStartHideAndOnlyOnce) {
    auto* menu = LiveScreen<MenuScreen>("MenuScreen");
    Component(*menu, "part", 0);
    menu->Create();
    menu->Initialize(Info("x"));
    menu->Show();
    // Watching starts after the show, so the OnShown handler is still unused and fires at the
    // later show in this test.
    Watch(*menu);
    ReleaseJournal();

    menu->Hide(ScreenBaseHideInfo{});
    // With no animation to wait for, the hide completes first: OnHide comes before the component's
    // Hide and before OnStartHide.
    EXPECT_EQ(TakeJournal(), (Lines{"MenuScreen.Hide", "OnHide", "part.Hide", "OnStartHide"}));
    EXPECT_FALSE(menu->IsActive());
    EXPECT_FALSE(menu->Raycaster()->GetEnabled());

    menu->OnHide.Add([] { Journal().push_back("late OnHide"); });
    menu->Hide(ScreenBaseHideInfo{});
    EXPECT_EQ(TakeJournal(), (Lines{"MenuScreen.Hide"})) << "hiding a hidden screen raises nothing";
    menu->Show();
    menu->Hide(std::nullopt);
    // OnStartHide is absent because its only handler was spent on the first hide, while the late
    // OnHide handler was added after that hide and is still waiting.
    EXPECT_EQ(TakeJournal(), (Lines{"MenuScreen.Show", "part.Show", "OnShown", "MenuScreen.Hide", "late OnHide", "part.Hide"}))
        << "the waiting handler gets the next real hide; the events were one-shot";
}

TEST_F(ScreenBaseTest, AHideIsAnimatedOnlyWhenAskedForAndPossible) {
    // An animated hide needs three things together: an info that asks for it, an enabled animator,
    // and a screen not set to skip hide animations. Each case after the first takes away one of
    // them.
    struct Case {
        const char* name;
        OptionalScreenBaseHideInfo info;
        bool disableAnimator;
        bool alwaysWithoutAnimation;
        bool animated;
    };
    const ScreenBaseHideInfo noAnimation{.ShouldHideWithAnimation = false};
    const std::vector<Case> cases{
        {"default info", ScreenBaseHideInfo{}, false, false, true},
        {"no info", std::nullopt, false, false, false},
        {"animation not asked for", noAnimation, false, false, false},
        {"no active animator", ScreenBaseHideInfo{}, true, false, false},
        {"always without animation", ScreenBaseHideInfo{}, false, true, false},
    };
    WriteController();
    WriteScreenTemplate("MenuScreen", true);
    InstallScreensContent();
    for (const Case& c : cases) {
        auto* menu = FromTemplate<MenuScreen>("MenuScreen");
        if (c.alwaysWithoutAnimation) Configure(*menu, {{"_shouldAlwaysHideWithoutAnimation", true}});
        menu->Initialize(Info("x"));
        menu->Show();
        Frames(20);
        // Switched off only after the show animation has run, so the case differs from the first
        // one in the hide alone.
        if (c.disableAnimator) menu->GetComponent<engine::Animator>()->SetEnabled(false);
        Watch(*menu);
        ReleaseJournal();

        menu->Hide(c.info);
        EXPECT_FALSE(menu->Raycaster()->GetEnabled()) << c.name << ": input stops at once";
        EXPECT_EQ(menu->IsActive(), c.animated) << c.name << ": still visible only while its hide animation plays";
        if (c.animated) {
            // OnHide is missing here because the animation has only begun; in the immediate cases
            // it is already in the journal when Hide returns.
            EXPECT_EQ(TakeJournal(), (Lines{"MenuScreen.Hide", "OnStartHide"})) << c.name;
            // Half a clip leaves the hide under way. The three further half clips bring the total
            // to two clip lengths, well past the clip's end.
            Frame(ClipSeconds / 2);
            EXPECT_TRUE(menu->IsHiding()) << c.name;
            Frames(3, ClipSeconds / 2);
            EXPECT_EQ(TakeJournal(), (Lines{"OnHide"})) << c.name << ": the hide state's exit completes it";
            EXPECT_EQ(menu->HidedAnimatorsCount(), 1) << c.name;
        } else {
            EXPECT_EQ(TakeJournal(), (Lines{"MenuScreen.Hide", "OnHide", "OnStartHide"})) << c.name;
        }
        EXPECT_FALSE(menu->IsActive()) << c.name;
        EXPECT_FALSE(menu->IsHiding()) << c.name;
        engine::Object::DestroyImmediate(menu->GetGameObject());
    }
}

TEST_F(ScreenBaseTest, AShowDuringTheHideAnimationCancelsTheHideAndShowsAgain) {
    MenuScreen* menu = ShownAnimatedMenu();
    // A hide without info completes at once. The component is then added and Create runs again to
    // take it in, before a fresh show sets up the state under test.
    menu->Hide(std::nullopt);
    Component(*menu, "part", 0);
    menu->Create();
    menu->Initialize(Info("x"));
    menu->Show();
    Frames(20);
    ReleaseJournal();
    Watch(*menu);

    menu->Hide(ScreenBaseHideInfo{});
    Frame(ClipSeconds / 2);
    // An ASSERT, since the rest of the test means nothing unless a hide is really in progress.
    ASSERT_TRUE(menu->IsHiding());
    // The canvas is still active during the hide animation, yet this must count as a real show,
    // not as a repeat on a shown screen: the component and OnShown are reached again.
    menu->Show();
    EXPECT_TRUE(menu->IsActive());
    EXPECT_FALSE(menu->IsHiding());
    EXPECT_TRUE(menu->Raycaster()->GetEnabled());
    Frames(20);
    EXPECT_TRUE(menu->IsActive()) << "the cancelled hide's state exit must not hide it";
    EXPECT_TRUE(Playing(*menu, "Shown"));
    // No OnHide appears, because a cancelled hide never completes; its handler stays subscribed.
    EXPECT_EQ(TakeJournal(), (Lines{"MenuScreen.Hide", "part.Hide", "OnStartHide", "MenuScreen.Show", "part.Show", "OnShown"}));

    menu->Hide(ScreenBaseHideInfo{});
    Frames(20);
    EXPECT_FALSE(menu->IsActive());
    // The waiting OnHide handler fires now. OnStartHide does not show, as its handler was used by
    // the cancelled hide.
    EXPECT_EQ(TakeJournal(), (Lines{"MenuScreen.Hide", "part.Hide", "OnHide"}))
        << "a later hide completes as usual, and whoever waited for the cancelled one gets it";
}

TEST_F(ScreenBaseTest, ManualControlHideWaitsForTheScreensOwnCompletion) {
    auto* menu = LiveScreen<MenuScreen>("MenuScreen");
    menu->Create();
    menu->Show();
    Watch(*menu);
    ReleaseJournal();
    // With this flag a hide stays pending even without an info, a call that would otherwise
    // complete at once.
    menu->SetManualControlHideCallback(true);

    menu->Hide(std::nullopt);
    EXPECT_TRUE(menu->IsActive());
    EXPECT_TRUE(menu->IsHiding());
    EXPECT_EQ(TakeJournal(), (Lines{"MenuScreen.Hide", "OnStartHide"}));
    // Completing the hide also clears the manual flag, so it has to be set again before another
    // hide that should wait.
    menu->InvokeHideCallback();
    EXPECT_FALSE(menu->IsActive());
    EXPECT_FALSE(menu->ManualControlHideCallback());
    EXPECT_EQ(TakeJournal(), (Lines{"OnHide"}));
    menu->InvokeHideCallback();
    EXPECT_TRUE(TakeJournal().empty()) << "no pending hide, nothing to complete";
}

TEST_F(ScreenBaseTest, TheShowAnimationPlaysOnlyForAnInfoThatAsksForIt) {
    struct Case {
        const char* name;
        ScreenBaseShowInfoPtr info;
        const char* state;
    };
    WriteController();
    WriteScreenTemplate("MenuScreen", true);
    InstallScreensContent();
    // Without an animated info the screen becomes active while its animator stays in the Hidden
    // state, so IsActive and the animator state have to be checked separately.
    for (const Case& c : {Case{"animated info", Info("a"), "Showing"}, Case{"info without animation", Info("b", false), "Hidden"},
                          Case{"no info", nullptr, "Hidden"}}) {
        auto* menu = FromTemplate<MenuScreen>("MenuScreen");
        menu->Initialize(c.info);
        menu->Show();
        // One frame lets the animator enter its state; many more would carry Showing on to Shown.
        Frame();
        EXPECT_TRUE(menu->IsActive()) << c.name;
        EXPECT_TRUE(Playing(*menu, c.state)) << c.name;
        engine::Object::DestroyImmediate(menu->GetGameObject());
    }
}

TEST_F(ScreenBaseTest, APopupListensToItsCloseButtonsOnlyWhileShown) {
    auto* popup = LiveScreen<InfoPopup>("InfoPopup");
    auto* button = Child(*popup, "Close")->AddComponent<engine::Button>();
    Configure(*popup, {{"closeButtons", {Handle(button)}}});
    popup->Create();
    const engine::PointerEventData click;

    button->OnPointerClick(click);
    EXPECT_EQ(TakeJournal(), (Lines{"InfoPopup.Create"})) << "a hidden popup ignores its close button";
    popup->Show();
    // The repeated show must not add a second listener to the close button, or the one click below
    // would journal two hides.
    popup->Show();
    button->OnPointerClick(click);
    EXPECT_EQ(TakeJournal(), (Lines{"InfoPopup.Show", "InfoPopup.Show", "InfoPopup.Hide"})) << "one close per click, even after two shows";
    EXPECT_FALSE(popup->IsActive()) << "without a screens manager the popup closes itself";
    button->OnPointerClick(click);
    EXPECT_TRUE(TakeJournal().empty());
    EXPECT_EQ(popup->SnakeCaseScreenName(), "info_popup");
}

TEST_F(ScreenBaseTest, AComponentThatDestroysItsScreenDuringShowEndsTheShowSafely) {
    auto* menu = LiveScreen<MenuScreen>("MenuScreen");
    auto* part = Component(*menu, "part", 0);
    Component(*menu, "after", 1);
    menu->Create();
    menu->OnShown.Add([] { Journal().push_back("OnShown"); });
    ReleaseJournal();
    // A Ref and not a raw pointer, because it turns false once the object is destroyed, which the
    // last check relies on.
    const engine::Ref<engine::GameObject> object(menu->GetGameObject());
    // The component destroys the whole screen from inside the screen's own loop over its
    // components. The show must then stop: the later component gets no Show and OnShown is not
    // raised.
    part->onShow = [object] { engine::Object::DestroyImmediate(object.Get()); };
    menu->Show();
    EXPECT_EQ(TakeJournal(), (Lines{"MenuScreen.Show", "part.Show"}));
    EXPECT_FALSE(object);
}

}  // namespace
}  // namespace screenstest
