/*
 * Checks how GameStateManager runs transition callbacks and announces changes. Callbacks are
 * registered for a pair of new and previous state, and a change runs the first match, then raises
 * OnGameStateChanged. The fixture records callback names in ran and announced states in events, so
 * tests compare both lists after a series of Go() calls. The last tests cover asking for the
 * manager as a particular subclass.
 */
#include "framework/states/GameStateManager.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/framework/states/StatesFixture.h"

namespace {

// Adds no behaviour; its type is all that matters, both as the class named on a template and as
// the argument of SpecificInstance.
class LocalStatesForTest : public GameStateManager {
    ENGINE_CLASS(LocalStatesForTest, GameStateManager)
};
ENGINE_REGISTER(LocalStatesForTest);

class GameStateManagerTest : public StatesFixture {
protected:
    void SetUp() override {
        WriteStateTemplates();
        // Must come before States(), whose first call creates the manager from the installed
        // template.
        InstallContent();
        States().OnGameStateChanged.Add([this](GameState state) { events.push_back(state); });
    }
    // Registers a callback that notes `name` when it runs.
    void Register(GameState state, GameState prevState, const std::string& name) {
        // Captures name by value, because the caller's string may be a temporary that is gone when
        // the callback runs.
        States().RegisterState(state, prevState, [this, name] { ran.push_back(name); });
    }
    void Go(GameState state) { States().SetGameState(state); }

    std::vector<std::string> ran;
    std::vector<GameState> events;
};

TEST_F(GameStateManagerTest, StartsInNoneAndTheFirstChangeRunsTheTransitionFromNone) {
    EXPECT_EQ(States().GameState(), GameState::None);
    EXPECT_EQ(States().PrevState(), GameState::None);
    Register(GameState::Menu, GameState::None, "build level");
    Go(GameState::Menu);
    EXPECT_EQ(ran, std::vector<std::string>{"build level"});
    EXPECT_EQ(events, std::vector<GameState>{GameState::Menu});
    // Still None after the first change: PrevState is the state just left, and the manager started
    // in None.
    EXPECT_EQ(States().PrevState(), GameState::None);
}

// Each case starts in `from` and changes to Menu.
struct TransitionCase {
    const char* name;
    GameState from;
    std::vector<std::string> ran;
};

TEST_F(GameStateManagerTest, OnlyTheFirstCallbackForThePairRuns) {
    Register(GameState::Menu, GameState::Shop, "from shop");
    Register(GameState::Menu, GameState::Guns, "from guns");
    // Same pair as the first registration; it is neither an error nor a replacement, it just never
    // gets its turn.
    Register(GameState::Menu, GameState::Shop, "from shop again");
    const std::vector<TransitionCase> cases = {
        {"guns", GameState::Guns, {"from guns"}},
        {"shop, registered twice", GameState::Shop, {"from shop"}},
        {"game, not registered", GameState::Game, {}},
    };
    for (const TransitionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Go(c.from);
        // Moving to the starting state is announced too, so the lists are cleared to leave just
        // the change to Menu.
        ran.clear();
        events.clear();
        Go(GameState::Menu);
        EXPECT_EQ(ran, c.ran);
        // The change is announced whether or not a callback ran.
        EXPECT_EQ(events, std::vector<GameState>{GameState::Menu});
        EXPECT_EQ(States().PrevState(), c.from);
    }
}

TEST_F(GameStateManagerTest, SettingTheCurrentStateAgainDoesNothing) {
    // Registered for Game from Game so that a repeated set would show up in ran if it were treated
    // as a transition.
    Register(GameState::Game, GameState::Game, "self");
    Go(GameState::Game);
    ran.clear();
    events.clear();
    Go(GameState::Game);
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(events.empty());
    // The ignored call must not move Game into PrevState either.
    EXPECT_EQ(States().PrevState(), GameState::None);
}

TEST_F(GameStateManagerTest, AnArrayOfPreviousStatesRegistersEachInOrder) {
    States().RegisterState(GameState::Shop, std::vector<GameState>{GameState::Menu, GameState::Guns},
                           [this] { ran.push_back("shop"); });
    // The array already covers Shop from Guns, so this later entry loses there. Guns to Shop and
    // Menu to Shop each add one "shop".
    Register(GameState::Shop, GameState::Guns, "later");
    Go(GameState::Guns);
    Go(GameState::Shop);
    Go(GameState::Menu);
    Go(GameState::Shop);
    EXPECT_EQ(ran, (std::vector<std::string>{"shop", "shop"}));
}

TEST_F(GameStateManagerTest, AChangeFromACallbackIsAnnouncedFirstAndTheOuterChangeAnnouncesTheNewerState) {
    // Changes state from inside a transition. The inner change to Finish runs and announces first;
    // the outer one then announces the state as it now stands, so events holds Finish twice and
    // Game never appears.
    States().RegisterState(GameState::Game, GameState::Menu, [this] { Go(GameState::Finish); });
    Register(GameState::Finish, GameState::Game, "finish");
    Go(GameState::Menu);
    events.clear();
    Go(GameState::Game);
    EXPECT_EQ(ran, std::vector<std::string>{"finish"});
    EXPECT_EQ(events, (std::vector<GameState>{GameState::Finish, GameState::Finish}));
    EXPECT_EQ(States().GameState(), GameState::Finish);
    // Game was current when the callback made its change, so it counts as the previous state
    // although it was never announced.
    EXPECT_EQ(States().PrevState(), GameState::Game);
}

TEST_F(GameStateManagerTest, ACallbackMayRegisterTransitionsWhileItRuns) {
    States().RegisterState(GameState::Menu, GameState::None, [this] {
        // Adds 64 entries while this callback is running. The push after the loop still reads the
        // captured this, so the callback must stay alive while the registrations grow.
        for (int i = 0; i < 64; ++i) Register(GameState::Menu, GameState::Revive, "late " + std::to_string(i));
        ran.push_back("first");
    });
    Go(GameState::Menu);
    Go(GameState::Revive);
    Go(GameState::Menu);
    // Revive to Menu matches all 64 late entries, and the first of them wins.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "late 0"}));
}

TEST_F(GameStateManagerTest, AFailingCallbackIsLoggedAndTheChangeStillAnnounced) {
    // The exception must not escape SetGameState: it is logged, and listeners still hear of the
    // change to Menu.
    States().RegisterState(GameState::Menu, GameState::None, [] { throw std::runtime_error("no level"); });
    Go(GameState::Menu);
    ExpectLog(engine::LogLevel::Exception, 1, "no level");
    EXPECT_EQ(events, std::vector<GameState>{GameState::Menu});
}

TEST_F(GameStateManagerTest, SpecificInstanceAnswersOnlyForTheSubclassOnTheTemplate) {
    // The manager exists but is of the base class, so asking for the subclass gives null and not a
    // wrong cast.
    EXPECT_EQ(GameStateManager::SpecificInstance<LocalStatesForTest>(), nullptr);
    EXPECT_EQ(GameStateManager::SpecificInstance<GameStateManager>(), GameStateManager::Instance());
}

// Derives from StatesFixture directly, since the SetUp above would already have installed a
// template with the base class.
class LocalGameStateManagerTest : public StatesFixture {};

TEST_F(LocalGameStateManagerTest, TheTemplatesSubclassIsTheInstance) {
    WriteStateTemplates("LocalStatesForTest");
    InstallContent();
    LocalStatesForTest* local = GameStateManager::SpecificInstance<LocalStatesForTest>();
    ASSERT_NE(local, nullptr);
    // Cast to the base so that both sides have the same type; equal addresses mean there is one
    // manager, not a separate one for each class.
    EXPECT_EQ(static_cast<GameStateManager*>(local), GameStateManager::Instance());
}

}  // namespace
