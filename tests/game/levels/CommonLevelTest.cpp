/*
 * Takes single levels through their states without a levels manager and checks the events,
 * progress, play time and finish record on the way, then the child templates a level places when
 * it is initialized. Tests that need a camera write a template, install the content and
 * instantiate it, while PlainLevel puts a bare component on a new object. The usual order of calls
 * is Initialize, StartLevel, FinishLevel and Dispose, but Dispose may follow Initialize directly.
 * Finish listeners run inside FinishLevel, so several tests call back into the level, or destroy
 * it, from there.
 */
#include "game/levels/CommonLevel.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Instantiate.h"
#include "engine/content/ResourceStore.h"
#include "game/levels/ChildPrefabEntity.h"
#include "game/levels/CommonLevelChildLoader.h"
#include "tests/support/ConfigureFields.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using json = nlohmann::json;

// Carries a value that the base record does not have, so a test can tell which factory made the
// record.
class RichFinishInfo : public CommonLevelFinishInfo {
public:
    int killed = 7;
};

// Replaces only the factory for the finish record; the rest of the behaviour is that of
// CommonLevel.
class RichLevel : public CommonLevel {
    ENGINE_CLASS(RichLevel, CommonLevel)

public:
    std::unique_ptr<CommonLevelFinishInfo> DefaultFinishInfo() const override { return std::make_unique<RichFinishInfo>(); }
};
// Templates name their components by text, so the class has to be registered before MakeLevel can
// ask for "RichLevel".
ENGINE_REGISTER(RichLevel);

class CommonLevelTest : public RuntimeFixture {
protected:
    // A level with a camera controller; `fields` go on the level.
    CommonLevel& MakeLevel(json fields = json::object(), const std::string& levelClass = "CommonLevel") {
        // emplace leaves an existing key alone, so a caller that passes its own _cameraController
        // keeps it.
        fields.emplace("_cameraController", LocalRef("controller"));
        WriteContent("Assets/Resources/Levels/Level.prefab",
                     {{"root",
                       {{"name", "Level"},
                        {"components", {{{"class", levelClass}, {"fields", fields}}}},
                        {"children",
                         {{{"name", "LevelCamera"},
                           {"components", {{{"class", "Transform"}, {"fields", {{"localPosition", {{"x", 0}, {"y", 9}, {"z", -5}}}}}},
                                           {{"class", "CameraController"}, {"id", "controller"}}}}}}}}}});
        // The template has to be written before the content is installed. The load below then
        // names it by its path under Resources, without the extension: "Levels/Level".
        InstallContent();
        auto* prefab = runtime.Service<engine::ResourceStore>().Load<engine::GameObject>("Levels/Level");
        return *engine::Instantiate(*prefab)->GetComponent<CommonLevel>();
    }
    // Sets the fields straight on a component of a new object. No content is written and no camera
    // controller exists, so it suits checks on plain fields.
    static CommonLevel& PlainLevel(json fields) {
        auto* level = engine::GameObject::Create("Plain")->AddComponent<CommonLevel>();
        testsupport::ConfigureFields(*level, fields);
        return *level;
    }
    // Call this before Initialize, or the Initialized state is missing from the list. The listener
    // appends to the fixture's own list, which is shared by the levels a test makes.
    void RecordStates(CommonLevel& level) {
        level.OnLevelStateChanged.Add([this](CommonLevelState state) { states.push_back(state); });
    }

    std::vector<CommonLevelState> states;
};

TEST_F(CommonLevelTest, EachStateChangeRaisesOneEventAndFinishingTellsTheOutcomeWhileStillStarted) {
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "loss");
        // The list outlives one pass of the loop, so the states of the won level would otherwise
        // show up in the check of the lost one.
        states.clear();
        // The starting progress of 0.4 differs from both outcomes, 1 and 0, so the checks after
        // the finish prove that it was overwritten.
        CommonLevel& level = MakeLevel({{"_defaultProgress", 0.4}});
        RecordStates(level);
        int started = 0, disposed = 0, finished = 0;
        level.OnLevelStarted.Add([&] { ++started; });
        level.OnLevelDisposed.Add([&] { ++disposed; });
        float progressSeen = -1, playTimeSeen = -1;
        CommonLevelState stateSeen = CommonLevelState::None;
        // The values are copied inside the listener because the state has moved on to Finished by
        // the time FinishLevel returns.
        level.OnLevelFinished.Add([&](CommonLevelFinishInfo& info) {
            ++finished;
            EXPECT_EQ(info.IsWin, win);
            progressSeen = level.Progress();
            playTimeSeen = level.PlayTime();
            stateSeen = level.CurrentState();
        });
        EXPECT_EQ(level.PlayableGameCenterPoint(), &level.CameraController()->GetTransform());
        EXPECT_FLOAT_EQ(level.Progress(), 0.4f);

        level.Initialize();
        // Setting the state the level already has raises no event, which is why Initialized stands
        // only once in the expected list.
        level.SetCurrentState(CommonLevelState::Initialized);
        // These ten frames come before the start and must not count: only the 50 frames after
        // StartLevel, at 0.02 each, make up the play time of 1.0.
        Frames(10);
        level.StartLevel();
        EXPECT_EQ(started, 1);
        Frames(50);
        level.FinishLevel(win);
        EXPECT_EQ(finished, 1);
        EXPECT_FLOAT_EQ(progressSeen, win ? 1.0f : 0.0f);
        EXPECT_NEAR(playTimeSeen, 1.0f, 1e-3f) << "play time runs from the start to the finish";
        EXPECT_EQ(stateSeen, CommonLevelState::Started);
        EXPECT_TRUE(level.IsLevelFinished());

        // A second finish, with either result, changes nothing and raises nothing.
        level.FinishLevel(!win);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(level.FinishInfo().IsWin, win);
        EXPECT_FLOAT_EQ(level.Progress(), win ? 1.0f : 0.0f);

        level.Dispose();
        EXPECT_EQ(disposed, 1);
        EXPECT_EQ(states, (std::vector<CommonLevelState>{CommonLevelState::Initialized, CommonLevelState::Started,
                                                         CommonLevelState::Finished, CommonLevelState::Disposed}));
        // Destroyed at once, so the second pass does not run beside the first level.
        engine::Object::DestroyImmediate(level.GetGameObject());
    }
}

TEST_F(CommonLevelTest, ALevelRebuiltBeforeItStartedGoesStraightToDisposed) {
    CommonLevel& level = MakeLevel();
    RecordStates(level);
    level.Initialize();
    // Neither Started nor Finished is made up on the way: disposal does not run through the
    // skipped states.
    level.Dispose();
    EXPECT_EQ(states, (std::vector<CommonLevelState>{CommonLevelState::Initialized, CommonLevelState::Disposed}));
}

TEST_F(CommonLevelTest, AFinishReachedAgainFromAFinishListenerDoesNothing) {
    CommonLevel& level = MakeLevel();
    RecordStates(level);
    level.Initialize();
    level.StartLevel();
    int finished = 0;
    level.OnLevelFinished.Add([&](CommonLevelFinishInfo&) {
        ++finished;
        // The nested call asks for the opposite result while the first finish is still under way.
        // If it were accepted, the listener would be raised again without end and the win would be
        // lost.
        level.FinishLevel(false);
    });
    level.FinishLevel(true);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(level.FinishInfo().IsWin);
    EXPECT_FLOAT_EQ(level.Progress(), 1.0f);
    EXPECT_EQ(std::count(states.begin(), states.end(), CommonLevelState::Finished), 1);
}

TEST_F(CommonLevelTest, AFinishListenerMayDestroyTheLevelOnTheSpot) {
    CommonLevel& level = MakeLevel();
    level.Initialize();
    level.StartLevel();
    // The plain reference cannot be used once the object is destroyed. The Ref can still be asked,
    // and it turns false.
    const engine::Ref<CommonLevel> handle(&level);
    level.OnLevelFinished.Add([&](CommonLevelFinishInfo&) { engine::Object::DestroyImmediate(level.GetGameObject()); });
    level.FinishLevel(true);
    EXPECT_FALSE(handle);
}

TEST_F(CommonLevelTest, TypeFlagsAndTheTutorialKindAreExactTexts) {
    struct Case {
        std::string type;
        bool boss, normal, bonus;
    };
    // The match is case-sensitive, so "boss" sets no flag, and "Start" is a type that has none of
    // the three.
    for (const Case& c : std::vector<Case>{{"Boss", true, false, false},
                                           {"boss", false, false, false},
                                           {"Normal", false, true, false},
                                           {"Bonus", false, false, true},
                                           {"Start", false, false, false}}) {
        CommonLevel& level = PlainLevel({{"_levelType", c.type}});
        // The flags are read after Initialize, whereas the tutorial kind further down is read from
        // a level that was never initialized.
        level.Initialize();
        EXPECT_EQ(level.IsBossLevel, c.boss) << c.type;
        EXPECT_EQ(level.IsNormalLevel, c.normal) << c.type;
        EXPECT_EQ(level.IsBonusLevel, c.bonus) << c.type;
    }
    // "None" is the one kind here that does not count as a tutorial; a level without the field
    // falls back to it.
    for (const auto& [kind, tutorial] : std::vector<std::pair<std::string, bool>>{{"None", false}, {"Default", true}, {"TapInput", true}}) {
        EXPECT_EQ(PlainLevel({{"_tutorialType", kind}}).IsTutorial(), tutorial) << kind;
    }
    CommonLevel& defaults = PlainLevel(json::object());
    EXPECT_EQ(defaults.LevelType(), "Normal");
    // The default difficulty is written in lower case while the default type has a capital, and
    // the texts are compared exactly.
    EXPECT_EQ(defaults.LevelDifficulty(), "normal");
    EXPECT_EQ(defaults.LevelGameMode(), "classic");
    EXPECT_EQ(defaults.TutorialType(), "None");
    EXPECT_FALSE(defaults.IsTutorial());
    EXPECT_EQ(defaults.PlayableGameCenterPoint(), nullptr) << "no camera controller";
    EXPECT_EQ(defaults.GetWorldObjectConnector<engine::Component>("Player"), nullptr);
}

TEST_F(CommonLevelTest, TheFinishRecordIsMadeByTheLevelsOwnFactoryOnFirstNeed) {
    CommonLevel& level = MakeLevel(json::object(), "RichLevel");
    level.Initialize();
    level.StartLevel();
    level.FinishLevel(true);
    // FinishInfo returns the base type. The pointer cast gives null if the base factory made the
    // record, so the test stops there instead of reading a wrong object.
    auto* info = dynamic_cast<RichFinishInfo*>(&level.FinishInfo());
    ASSERT_NE(info, nullptr);
    // The win is written into the record that the level's own factory made, and its extra value
    // stays untouched.
    EXPECT_TRUE(info->IsWin);
    EXPECT_EQ(info->killed, 7);
}

class ChildLoaderTest : public RuntimeFixture {
protected:
    // Writes a template whose root carries a ChildPrefabEntity, found later by the GUID of this
    // same path.
    void WriteChild(const std::string& name) {
        WriteContent("Assets/Resources/Children/" + name + ".prefab",
                     {{"root", {{"name", name}, {"components", {{{"class", "ChildPrefabEntity"}}}}}}});
    }
    // Builds one placement entry. An empty child name gives a null Prefab, which is how a missing
    // template is described. The rotation has y and w both at 0.7071068, the sine and cosine of 45
    // degrees, so it is a quarter turn about Y.
    static json Entry(const std::string& child, float x) {
        return {{"Prefab", child.empty() ? json() : GuidRef("Assets/Resources/Children/" + child + ".prefab")},
                {"Parent", LocalRef("holder")},
                {"Position", {{"x", x}, {"y", 1}, {"z", 2}}},
                {"Rotation", {{"x", 0}, {"y", 0.7071068}, {"z", 0}, {"w", 0.7071068}}},
                {"LocalScale", {{"x", 2}, {"y", 2}, {"z", 2}}}};
    }
};

TEST_F(ChildLoaderTest, EveryEntryWithATemplateIsPlacedOnceAndAMissingOneIsNotedByItsIndex) {
    WriteChild("Crate");
    WriteChild("Barrel");
    WriteContent("Assets/Resources/Levels/Level.prefab",
                 {{"root",
                   {{"name", "Level"},
                    {"components",
                     {{{"class", "CommonLevel"}, {"fields", {{"_levelChildLoader", LocalRef("loader")}}}},
                      {{"class", "CommonLevelChildLoader"},
                       {"id", "loader"},
                       {"fields", {{"_childPrefabInfos", {Entry("Crate", 1), Entry("Barrel", 2), Entry("", 3), Entry("Crate", 4)}}}}}}},
                    {"children",
                     {{{"name", "Holder"},
                       {"components", {{{"class", "Transform"}, {"id", "holder"}, {"fields", {{"localPosition", {{"x", 10}, {"y", 0}, {"z", 0}}}}}}}}}}}}}});
    InstallContent();
    auto* prefab = runtime.Service<engine::ResourceStore>().Load<engine::GameObject>("Levels/Level");
    CommonLevel& level = *engine::Instantiate(*prefab)->GetComponent<CommonLevel>();
    ASSERT_NE(level.LevelChildLoader(), nullptr);

    // Initializing the level is what runs the loader; the test does not call it by hand until the
    // end.
    level.Initialize();
    ExpectLog(engine::LogLevel::Info, 1, "<color=red>Prefab lose index:2</color>");
    engine::Transform* holder = level.GetTransform().Find("Holder");
    // Four entries, one of them without a template, give three children. The index in the log
    // counts from zero, so the third entry is noted as 2.
    ASSERT_EQ(holder->ChildCount(), 3);
    // The order of the entries is kept, and a template used twice gives two separate copies.
    const std::vector<std::string> names = {"Crate(Clone)", "Barrel(Clone)", "Crate(Clone)"};
    const std::vector<float> xs = {1, 2, 4};
    for (int i = 0; i < 3; ++i) {
        engine::Transform* child = holder->GetChild(i);
        EXPECT_EQ(child->GetGameObject()->GetName(), names[static_cast<std::size_t>(i)]);
        // The holder stands at x = 10, so a position taken as local would put the first child at
        // 11 instead of 1.
        EXPECT_NEAR(child->GetPosition().x, xs[static_cast<std::size_t>(i)], 1e-5f) << "the world position is the entry's";
        EXPECT_NEAR(child->GetRotation().y, 0.7071068f, 1e-5f);
        EXPECT_EQ(child->GetLocalScale(), engine::Vector3(2, 2, 2));
    }
    EXPECT_TRUE(level.LevelChildLoader()->IsPrefabsLoaded());
    level.LevelChildLoader()->LoadPrefabsToLevel();
    EXPECT_EQ(holder->ChildCount(), 3) << "a second load adds nothing";
}

}  // namespace
