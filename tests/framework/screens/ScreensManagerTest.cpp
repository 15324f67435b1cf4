/*
 * Drives a screens manager through shows, hides, popups, the blocker, the overlay and the frame
 * counter, checking both the state it ends in and the order of calls in the journal. Tests begin
 * with Manager(), which writes and installs the templates, builds the manager and empties the
 * journal. With animated templates a hide spans several frames, so tests stop halfway through a
 * clip to act during it and call Settle() to let it finish. Draining the journal between steps
 * makes an expected list cover just the step before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/screens/FpsCounterScreen.h"
#include "tests/framework/screens/ScreensFixture.h"

namespace screenstest {
namespace {

using Json = nlohmann::json;
using Lines = std::vector<std::string>;

const std::string BlockerPath = "Assets/Resources/Prefabs/Screens/UiBlocker.prefab";
const std::string FpsPath = "Assets/Resources/Prefabs/Screens/FpsCounterScreen.prefab";

class ScreensManagerTest : public ScreensTest {
protected:
    // Templates of every test screen (the menu and the info popup animated when asked) and a
    // manager linked to them; `fields` adds to the manager's wiring.
    ScreensManager* Manager(bool animated, Json fields = Json::object()) {
        WriteController();
        WriteScreenTemplate("MenuScreen", animated);
        WriteScreenTemplate("InfoPopup", animated);
        // These four are never animated, even in an animated run, so their own shows and hides do
        // not wait for a clip.
        for (const char* name : {"GameScreen", "ShopScreen", "OverlayScreen", "RewardPopup"}) WriteScreenTemplate(name);
        // Written by hand because WriteScreenTemplate would put "ScreensTest." in front of the
        // class name, and UiBlocker belongs to the framework.
        WriteContent(BlockerPath, {{"root", {{"name", "UiBlocker"}, {"components", {{{"class", "Canvas"}}, {{"class", "GraphicRaycaster"}}, {{"class", "UiBlocker"}}}}}}});
        // The counter's switchable element points at the recording component on the same object
        // through the local id "look", which lets a test read back the activity values the counter
        // sends.
        WriteContent(FpsPath, {{"root",
                                {{"name", "FpsCounterScreen"},
                                 {"components",
                                  {{{"class", "Canvas"}},
                                   {{"class", "FpsCounterScreen"}, {"fields", {{"_switchableUiElement", LocalRef("look")}}}},
                                   {{"class", "ScreensTest.RecordingSwitchable"}, {"id", "look"}}}}}}});
        InstallScreensContent();
        // OverlayScreen has a template but no link here; the overlay test wires it as the
        // universal screen instead. These five links are also the number that loading all screens
        // ahead must reach.
        Json wired = {{"screensAssets", LinksTo({"MenuScreen", "GameScreen", "ShopScreen", "InfoPopup", "RewardPopup"})}};
        for (auto it = fields.begin(); it != fields.end(); ++it) wired[it.key()] = it.value();
        manager = MakeManager(wired);
        // Drops whatever building the manager wrote, so expected lists start from the test's own
        // first call.
        ReleaseJournal();
        return manager;
    }
    // Frames until every show and hide animation has played out.
    void Settle() { Frames(20); }
    static bool Contains(const Lines& lines, const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    // Positions are compared between children of the same parent, where a higher index means
    // further in front.
    static int SiblingIndex(const ScreenBase* screen) { return screen->GetTransform().GetSiblingIndex(); }
    // Needs the blocker to be both active and in the manager's list of shown popups, since the two
    // can disagree. It is also false when no blocker prefab was wired, as Blocker() is then null.
    bool Blocked() const {
        PopupBase* blocker = manager->Blocker();
        return blocker != nullptr && blocker->IsActive() && manager->IsPopupShowed(*blocker);
    }

    // Null until Manager() runs; Blocked() dereferences it, so it must not be called before that.
    ScreensManager* manager = nullptr;
};

TEST_F(ScreensManagerTest, EachScreenIsMadeOnceFromTheTemplateLinkedUnderItsClassName) {
    Manager(false);
    auto* menu = manager->GetScreen<MenuScreen>();
    ASSERT_NE(menu, nullptr);
    // Making a screen also hides it, so a new screen is inactive until it is shown. Other tests
    // fetch screens ahead of time to keep these two lines out of their expected lists.
    EXPECT_EQ(TakeJournal(), (Lines{"MenuScreen.Create", "MenuScreen.Hide"}));
    EXPECT_EQ(menu->GetGameObject()->GetName(), "MenuScreen") << "named after its template, without the copy suffix";
    EXPECT_EQ(menu->GetTransform().GetParent(), screensRoot);
    EXPECT_FALSE(menu->IsActive());

    EXPECT_EQ(manager->GetScreen<MenuScreen>(), menu);
    EXPECT_EQ(manager->GetScreenByType(MenuScreen::StaticClass()), menu);
    // Neither lookup, by template argument or by class object, made a second instance, which would
    // have written another Create.
    EXPECT_TRUE(TakeJournal().empty());
    EXPECT_EQ(manager->ExistedScreens().size(), 1u);

    // A class not derived from ScreenBase gives null and one logged error instead of an instance.
    EXPECT_EQ(manager->GetScreenByType(engine::Canvas::StaticClass()), nullptr);
    ExpectErrors(1, "Canvas must derived from ScreenBase. Or:\n");
}

TEST_F(ScreensManagerTest, AMissingTemplateIsLoggedAndLeavesTheCurrentScreen) {
    Manager(false);
    auto* menu = manager->ShowScreen<MenuScreen>();
    EXPECT_EQ(manager->ShowScreen<MissingScreen>(), nullptr);
    manager->HideScreen<MissingScreen>();
    // The show and the hide of the missing screen log one error each, hence two.
    ExpectErrors(2, "Can't find screen MissingScreen");
    EXPECT_EQ(manager->CurrentScreen(), menu);
    EXPECT_TRUE(menu->IsActive());
    // No Hide follows the Show: the failed request was dropped before the current screen was
    // touched.
    EXPECT_EQ(TakeJournal(), (Lines{"MenuScreen.Create", "MenuScreen.Hide", "MenuScreen.Initialize", "MenuScreen.Show"}));
}

TEST_F(ScreensManagerTest, ShowingTheCurrentScreenAgainHidesItThenShowsItAtTheEndOfTheFrame) {
    Manager(false);
    auto* menu = manager->ShowScreen<MenuScreen>(Info("first"));
    ReleaseJournal();

    // The screen is returned at once although it is hidden at this point. Only the hide has run;
    // "second" reaches Initialize when the frame ends.
    EXPECT_EQ(manager->ShowScreen<MenuScreen>(Info("second")), menu);
    EXPECT_EQ(TakeJournal(), (Lines{"MenuScreen.Hide"}));
    EXPECT_FALSE(menu->IsActive());
    Frame();
    EXPECT_EQ(TakeJournal(), (Lines{"MenuScreen.Initialize second", "MenuScreen.Show"}));
    EXPECT_EQ(manager->CurrentScreen(), menu);
    EXPECT_TRUE(menu->IsActive());
}

TEST_F(ScreensManagerTest, TheNextScreenWaitsForTheCurrentScreensHideAnimation) {
    Manager(true);
    auto* menu = manager->ShowScreen<MenuScreen>(Info("menu"));
    Settle();
    // Made ahead, so that its Create and Hide lines are gone before the expected lists begin.
    auto* game = manager->GetScreen<GameScreen>();
    ReleaseJournal();

    manager->ShowScreen<GameScreen>(Info("game"));
    // Half of the 0.25 s clip is 0.125 s, which leaves the menu in the middle of its hide.
    Frame(ClipSeconds / 2);
    EXPECT_EQ(TakeJournal(), (Lines{"MenuScreen.Hide"}));
    EXPECT_EQ(manager->CurrentScreen(), menu) << "the current screen stays until its hide has completed";
    EXPECT_TRUE(menu->IsActive());
    Settle();
    EXPECT_EQ(TakeJournal(), (Lines{"GameScreen.Initialize game", "GameScreen.Show"}));
    EXPECT_EQ(manager->CurrentScreen(), game);
    EXPECT_FALSE(menu->IsActive());
}

TEST_F(ScreensManagerTest, AfterAnImmediateHideTheNextScreenIsShownInsideThatHide) {
    Manager(false);
    auto* menu = manager->ShowScreen<MenuScreen>();
    manager->GetScreen<GameScreen>();
    menu->OnStartHide.Add([] { Journal().push_back("MenuScreen started hiding"); });
    ReleaseJournal();

    manager->ShowScreen<GameScreen>(Info("game"));
    // The listener's line comes last because the unanimated hide completes, and shows the next
    // screen, before OnStartHide is raised. Code listening to that event may therefore find
    // another screen already current.
    EXPECT_EQ(TakeJournal(), (Lines{"MenuScreen.Hide", "GameScreen.Initialize game", "GameScreen.Show", "MenuScreen started hiding"}));
    EXPECT_EQ(manager->GetCurrentScreen<GameScreen>(), manager->GetScreen<GameScreen>());
    // The typed getter gives null when the current screen is of another class, even if a screen of
    // the asked class exists.
    EXPECT_EQ(manager->GetCurrentScreen<MenuScreen>(), nullptr);
}

// The menu starts hiding for the game, and halfway through a second request replaces it, either
// for the shop or for the menu itself. Only that last request may be carried out.
TEST_F(ScreensManagerTest, OnlyTheLatestOfSeveralShowsAskedDuringOneHideIsShown) {
    struct Case {
        const char* name;
        bool lastIsTheHidingScreen;
    };
    for (const Case c : {Case{"another screen last", false}, Case{"the hiding screen last", true}}) {
        SCOPED_TRACE(c.name);
        // Built in the first pass only; the second case reuses the manager and the screens it has
        // made.
        if (manager == nullptr) Manager(true);
        auto* menu = manager->ShowScreen<MenuScreen>();
        Settle();
        auto* game = manager->GetScreen<GameScreen>();
        auto* shop = manager->GetScreen<ShopScreen>();
        ReleaseJournal();

        manager->ShowScreen<GameScreen>();
        Frame(ClipSeconds / 2);
        // The cast gives both branches one type, since pointers to two unrelated screen classes
        // have no common type of their own.
        ScreenBase* last = c.lastIsTheHidingScreen ? static_cast<ScreenBase*>(menu) : shop;
        manager->ShowScreen(last, Info("latest"));
        Settle();
        const Lines lines = TakeJournal();
        EXPECT_FALSE(Contains(lines, "GameScreen.Show")) << "a superseded request shows nothing";
        EXPECT_TRUE(Contains(lines, last->ScreenName() + ".Initialize latest"));
        EXPECT_EQ(manager->CurrentScreen(), last);
        EXPECT_TRUE(last->IsActive());
        EXPECT_FALSE(game->IsActive()) << "no orphan screen is left visible";
        // Adds up the three flags, so an extra visible screen gives 2 and a lost request gives 0.
        const int visible = static_cast<int>(menu->IsActive()) + static_cast<int>(game->IsActive()) + static_cast<int>(shop->IsActive());
        EXPECT_EQ(visible, 1);
        // Hidden without animation, so the next case starts at once with no current screen.
        manager->HideCurrentScreen(nullptr, ScreenBaseHideInfo{.ShouldHideWithAnimation = false});
        EXPECT_EQ(manager->CurrentScreen(), nullptr);
    }
}

TEST_F(ScreensManagerTest, AShowAskedDuringAnAnimatedHideIsNotLost) {
    Manager(true);
    auto* menu = manager->ShowScreen<MenuScreen>();
    Settle();
    manager->HideScreen<MenuScreen>();
    Frame(ClipSeconds / 2);
    // Guards the premise: had the hide already ended, the show below would be an ordinary one and
    // the test would prove nothing.
    ASSERT_TRUE(menu->IsHiding());
    EXPECT_EQ(manager->ShowScreen<MenuScreen>(Info("again")), menu);
    Settle();
    EXPECT_TRUE(menu->IsActive());
    EXPECT_EQ(manager->CurrentScreen(), menu);

    auto* popup = manager->ShowPopup<InfoPopup>();
    Settle();
    manager->HidePopup<InfoPopup>();
    Frame(ClipSeconds / 2);
    ASSERT_TRUE(popup->IsHiding());
    // A popup leaves the list as soon as the manager begins to hide it, while it is still on
    // screen playing its clip.
    EXPECT_FALSE(manager->IsPopupShowed(*popup));
    manager->ShowPopup<InfoPopup>(Info("again"));
    Settle();
    EXPECT_TRUE(popup->IsActive());
    EXPECT_TRUE(manager->IsPopupShowed(*popup));

    // Hidden behind the manager's back: its list entry must not turn the next show into a raise.
    popup->Hide(ScreenBaseHideInfo{});
    // Halfway through this hide the popup is still listed, because the manager was not the one to
    // hide it. The show below has to look at the hiding state as well as the list.
    Frame(ClipSeconds / 2);
    manager->ShowPopup<InfoPopup>();
    Settle();
    EXPECT_TRUE(popup->IsActive());
    // The stale entry is replaced, not joined by a second one for the same popup.
    EXPECT_EQ(manager->ShowedPopups().size(), 1u);
}

TEST_F(ScreensManagerTest, ACurrentScreenHiddenByOtherCodeCountsAsHiddenAtOnce) {
    Manager(true);
    auto* menu = manager->ShowScreen<MenuScreen>();
    Settle();
    // Switches the screen off directly, with no hide request, so the manager gets no completion to
    // wait for.
    menu->SwitchVisibility(false);
    ReleaseJournal();

    auto* game = manager->ShowScreen<GameScreen>(Info("game"));
    const Lines lines = TakeJournal();
    // No frame has passed since the call, although the menu is animated and a normal hide would
    // take 0.25 s.
    EXPECT_TRUE(Contains(lines, "GameScreen.Show")) << "the show does not wait for a hide that will never be reported";
    EXPECT_EQ(manager->CurrentScreen(), game);
}

TEST_F(ScreensManagerTest, PopupsAreRaisedNotShownAgainAndNeverChangeTheCurrentScreen) {
    Manager(false);
    auto* menu = manager->ShowScreen<MenuScreen>();
    auto* info = manager->ShowPopup<InfoPopup>(Info("info"));
    auto* reward = manager->ShowPopup<RewardPopup>();
    EXPECT_GT(SiblingIndex(reward), SiblingIndex(info));
    ReleaseJournal();

    // The new info is dropped: a raise calls neither Initialize nor Show, so "ignored" never
    // reaches the popup.
    EXPECT_EQ(manager->ShowPopup<InfoPopup>(Info("ignored")), info);
    EXPECT_TRUE(TakeJournal().empty()) << "a shown popup is only raised";
    // The raise reverses the earlier order, moving the info popup to the end of both the siblings
    // and the list.
    EXPECT_GT(SiblingIndex(info), SiblingIndex(reward));
    ASSERT_EQ(manager->ShowedPopups().size(), 2u);
    EXPECT_EQ(manager->ShowedPopups().back().Popup, engine::Ref<PopupBase>(info)) << "the list keeps the sibling order";
    EXPECT_EQ(manager->CurrentScreen(), menu);

    manager->HidePopup<RewardPopup>();
    manager->HidePopup<RewardPopup>();
    EXPECT_EQ(TakeJournal(), (Lines{"RewardPopup.Hide"})) << "hiding a popup that is not shown does nothing";
    EXPECT_EQ(manager->CurrentScreen(), menu);
    EXPECT_TRUE(menu->IsActive());
}

TEST_F(ScreensManagerTest, APopupsCloseButtonHidesItThroughTheManager) {
    Manager(false);
    auto* info = manager->ShowPopup<InfoPopup>();
    info->CloseButtonClicked();
    EXPECT_FALSE(info->IsActive());
    // Being gone from the list is the proof that the manager did the hiding; a direct Hide on the
    // popup would leave its entry behind.
    EXPECT_FALSE(manager->IsPopupShowed(*info));
}

TEST_F(ScreensManagerTest, TheBlockerLeavesWithAnyHideThatUnblocksAndComesBackWithTheNextBlock) {
    // The default wiring has no blocker, so this test adds the prefab. The blocker exists from
    // then on, inactive until the first BlockUi.
    Manager(false, {{"uiBlockerPrefab", GuidRef(BlockerPath)}});
    ASSERT_NE(manager->Blocker(), nullptr);
    EXPECT_FALSE(manager->Blocker()->IsActive());
    const ScreenBaseHideInfo keepBlocked{.ShouldUnBlockUiOnHide = false};

    struct Case {
        const char* name;
        std::function<void()> hide;
    };
    // Three ways of hiding something with default settings, each of which must release the block.
    // The lambdas read the manager when called, after the loop has set up the blocked state.
    const std::vector<Case> releases{
        {"hide of a popup", [this] { manager->HidePopup<InfoPopup>(); }},
        {"hide of a screen", [this] { manager->HideScreen<GameScreen>(); }},
        {"show of the next screen", [this] { manager->ShowScreen<ShopScreen>(); }},
    };
    manager->ShowScreen<GameScreen>();
    for (const Case& c : releases) {
        SCOPED_TRACE(c.name);
        manager->ShowPopup<InfoPopup>();
        manager->BlockUi();
        EXPECT_TRUE(Blocked());
        EXPECT_GT(SiblingIndex(manager->Blocker()), SiblingIndex(manager->GetScreen<InfoPopup>()));
        // Steps that must not release the block: making the menu, which hides it on creation;
        // hiding a popup that is not shown; and hiding and showing the info popup with the block
        // kept.
        manager->GetScreen<MenuScreen>();
        manager->HidePopup<RewardPopup>();
        manager->HidePopup<InfoPopup>(keepBlocked);
        manager->ShowPopup<InfoPopup>();
        EXPECT_TRUE(Blocked()) << "making a screen, or a hide that keeps the block, leaves it";
        c.hide();
        EXPECT_FALSE(Blocked());
        EXPECT_FALSE(manager->Blocker()->IsActive());
        // Restores the start state for the next case. The popup is still shown after the second
        // and third cases, and the shop is current after the third.
        manager->HidePopup<InfoPopup>(keepBlocked);
        manager->ShowScreen<GameScreen>();
        // After the first case the game is still current, so showing it again hides it and brings
        // it back only at the end of the frame.
        Frame();
    }
}

TEST_F(ScreensManagerTest, TheUniversalOverlayStaysAboveTheScreensThatAskForIt) {
    // The menu and the reward popup ask for the overlay; the game and the info popup do not. The
    // steps below rely on that split.
    Manager(false, {{"universalScreenPrefab", GuidRef(TemplatePath("OverlayScreen"))},
                    {"screensAssetsWithUniversalScreen", LinksTo({"MenuScreen", "RewardPopup"})}});
    auto* overlay = manager->GetUniversalScreen<OverlayScreen>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->IsActive());

    auto* menu = manager->ShowScreen<MenuScreen>();
    EXPECT_TRUE(overlay->IsActive());
    EXPECT_GT(SiblingIndex(overlay), SiblingIndex(menu));
    auto* info = manager->ShowPopup<InfoPopup>();
    EXPECT_GT(SiblingIndex(info), SiblingIndex(overlay)) << "a popup goes above the overlay";
    auto* reward = manager->ShowPopup<RewardPopup>();
    EXPECT_GT(SiblingIndex(overlay), SiblingIndex(reward)) << "unless the popup itself asks for the overlay";
    manager->HidePopup<RewardPopup>();
    manager->HidePopup<InfoPopup>();
    // Both popups are gone, including one that asked for the overlay, but the menu still needs it.
    EXPECT_TRUE(overlay->IsActive()) << "its screen is still current";

    manager->ShowScreen<GameScreen>();
    EXPECT_FALSE(overlay->IsActive()) << "hidden with the screen that asked for it";
    // A popup that does not ask for the overlay must not bring it back over a screen that does not
    // either.
    manager->ShowPopup<InfoPopup>();
    manager->HidePopup<InfoPopup>();
    EXPECT_FALSE(overlay->IsActive());
    // With no current screen left, the reward popup alone decides whether the overlay shows.
    manager->HideCurrentScreen();
    manager->ShowPopup<RewardPopup>();
    EXPECT_TRUE(overlay->IsActive());
    manager->HidePopup<RewardPopup>();
    EXPECT_FALSE(overlay->IsActive()) << "no popup and no current screen: nothing asks for it";
}

TEST_F(ScreensManagerTest, InterfaceVisibilityInputAndFrameCounterSwitches) {
    Manager(false, {{"fpsCounterAsset", LinkTo(FpsPath)}});
    std::vector<bool> changes;
    manager->OnUiActivityChanged.Add([&changes](bool active) { changes.push_back(active); });
    manager->SetIsUiActive(false);
    EXPECT_FALSE(manager->IsUiActive());
    // The interface is hidden through the group's alpha while the canvas stays enabled, so the two
    // are checked apart.
    EXPECT_EQ(mainGroup->Alpha(), 0);
    EXPECT_TRUE(manager->MainCanvas()->GetEnabled()) << "invisible, not disabled";
    manager->SetIsUiActive(true);
    EXPECT_EQ(mainGroup->Alpha(), 1);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));

    manager->SetActiveEventSystem(false);
    EXPECT_FALSE(eventSystemObject->ActiveSelf());
    manager->SetActiveEventSystem(true);
    EXPECT_TRUE(eventSystemObject->ActiveSelf());

    auto* menu = manager->ShowScreen<MenuScreen>();
    manager->SetIsFpsCounterAvailable(true);
    FpsCounterScreen* counter = manager->FpsCounter();
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(counter->IsActive());
    EXPECT_EQ(manager->CurrentScreen(), menu) << "the counter is never the current screen";
    EXPECT_TRUE(menu->IsActive());
    manager->SetIsFpsCounterAvailable(false);
    // Switching the counter off keeps the same instance, ready for the next time.
    EXPECT_EQ(manager->FpsCounter(), counter);
    // Exactly one call per switch: a repeated or initial call would make the list longer.
    EXPECT_EQ(counter->GetComponent<RecordingSwitchable>()->received, (std::vector<bool>{true, false}));
}

TEST_F(ScreensManagerTest, LoadingAllScreensAheadMakesTheMissingOnesOneAtATime) {
    Manager(false);
    manager->GetScreen<GameScreen>();
    manager->LoadAllScreensAsync();
    // Ten frames of 0.1 s make 1 s, enough for one load: the menu joins the game screen made
    // above, giving 2.
    Frames(10, 0.1);
    EXPECT_EQ(manager->ExistedScreens().size(), 2u) << "the first screen after half a second, the existing one skipped";
    // Another 5 s covers the remaining three links, giving 5.
    Frames(50, 0.1);
    EXPECT_EQ(manager->ExistedScreens().size(), 5u);
    // The total alone could hide a duplicate standing in for a missing screen, so each name must
    // occur exactly once.
    for (const char* name : {"MenuScreen", "GameScreen", "ShopScreen", "InfoPopup", "RewardPopup"})
        EXPECT_EQ(std::count_if(manager->ExistedScreens().begin(), manager->ExistedScreens().end(),
                                [name](const engine::Ref<ScreenBase>& s) { return s->GetGameObject()->GetName() == name; }),
                  1)
            << name;
}

}  // namespace
}  // namespace screenstest
