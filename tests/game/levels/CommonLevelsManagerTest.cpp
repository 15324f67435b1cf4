/*
 * Plays through runs of the game with the levels manager and checks which level it builds, what it
 * saves and which analytics events it sends. A test writes the settings, calls Start, then Build
 * and StartLevel; finishing goes through the level itself, and the manager reacts by reporting the
 * result and updating the statistics. The saved place is one running location index, tutorials
 * first and then the main locations, plus a level index within the location. Restart begins
 * another run on the same save, which shows what a run leaves for the next one.
 */
#include "game/levels/CommonLevelsManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/RenderSettings.h"
#include "framework/states/GameContainer.h"
#include "tests/game/levels/LevelsFixture.h"

namespace {

using Parameters = AnalyticsParameters;

class CommonLevelsManagerTest : public LevelsFixture {
protected:
    // Tutorial "T" (t1, t2), then main "A" (a1, a2) and "B" (b1).
    void StandardContent(json more = json::object()) {
        // In the saved place these are T = 0, A = 1 and B = 2.
        WriteSettings({Location("T", {"t1", "t2"})}, {Location("A", {"a1", "a2"}), Location("B", {"b1"})}, std::move(more));
    }
    // Dereferences the settings without a check, so it is only for tests that have written a
    // settings asset.
    CommonLocationsSettings& Settings() { return *Levels().CurrentLocationsSettings(); }
    // A request for level `level` of main location `location`.
    CommonCreateLevelInfo MainLevel(int location, int level, bool replay = false) {
        CommonCreateLevelInfo request = CommonCreateLevelInfo::Default();
        // The index counts main locations only, so 0 is "A" here while the saved place calls it 1.
        // The request points at the settings' own entries, so the settings must outlive it.
        request.LocationInfo = &Settings().LocationInfos()[static_cast<std::size_t>(location)];
        request.LevelInfo = &request.LocationInfo->LevelInfos[static_cast<std::size_t>(level)];
        request.IsLevelReplay = replay;
        return request;
    }
    // The level parameters of the first level, "t1", at its first count, in the order sent.
    static Parameters FirstLevelParameters() {
        return {{"level_number", 1},
                {"level_name", std::string("t1")},
                {"level_count", 1},
                {"level_diff", std::string("normal")},
                {"level_loop", 1},
                {"level_random", false},
                {"level_type", std::string("normal")},
                {"game_mode", std::string("classic")}};
    }
    // The name comes from the level info, which stays set after a failed build. It tells what was
    // asked for, not that a level exists.
    std::string CurrentName() { return Levels().CurrentLevelInfo() ? Levels().CurrentLevelInfo()->Name : "(none)"; }
    std::pair<int, int> SavedPlace() { return {Statistics().CurrentLocationIndex(), Statistics().CurrentLocationLevelIndex()}; }
    // Live level objects in the scenes (templates do not count).
    int LiveLevels() {
        int count = 0;
        // Both scenes are searched, and in each only the root objects, so a level nested under
        // another object is not counted.
        for (const engine::Scene* scene : {runtime->Scenes().GetActiveScene(), runtime->Scenes().DontDestroyOnLoadScene()}) {
            if (scene == nullptr) continue;
            for (const engine::GameObject* root : scene->RootObjects())
                if (root->GetComponent<CommonLevel>() != nullptr && !root->IsDestroyQueued()) ++count;
        }
        return count;
    }
};

TEST_F(CommonLevelsManagerTest, AFreshSaveBuildsTheFirstTutorialLevelAndReportsItsStart) {
    StandardContent();
    Start();
    ASSERT_TRUE(Build());
    ExpectLog(engine::LogLevel::Info, 1, "built level 't1' of location 'T', level number 1");
    CommonLevel* level = Levels().CurrentLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetGameObject()->GetName(), "t1(Clone)");
    EXPECT_EQ(Levels().CurrentLocationInfo()->LocationName, "T");
    EXPECT_EQ(level->CurrentState(), CommonLevelState::Initialized);
    EXPECT_EQ(level->LevelIndex, 0);
    EXPECT_TRUE(Sent().empty()) << "no level was left in an earlier run";
    // The statistics hold the same record as the manager right after the build, before the level
    // is started.
    EXPECT_EQ(Statistics().LastLevelAnalyticsInfo(), Levels().CurrentLevelAnalytics());

    Levels().StartLevel();
    EXPECT_EQ(level->CurrentState(), CommonLevelState::Started);
    EXPECT_EQ(Statistics().StartedLevelsCount(), 1);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].name, "level_start");
    // The whole parameter set is compared, so a parameter added to the event fails here until the
    // helper lists it too.
    EXPECT_EQ(Sent()[0].parameters, FirstLevelParameters());
    EXPECT_TRUE(Got(OutsideMask).empty()) << "level events go to the custom-events adapters only";
    EXPECT_EQ(Got(InMask, "flush").size(), 1u) << "and are sent at once";
}

TEST_F(CommonLevelsManagerTest, TheSavedPlaceFollowsTheWinsThroughTheTutorialsOnceThenTheMainLocationsInTurn) {
    WriteSettings({Location("T0", {"t1", "t2"}), Location("TEmpty", {}), Location("T1", {"t3"})},
                  {Location("A", {"a1", "a2"}), Location("Empty", {}), Location("B", {"b1"})});
    Start();
    // The first access creates the manager, and that is when locations without levels are
    // reported. The two errors are for TEmpty and Empty.
    Levels();
    ExpectErrors(2, "has no levels; it is skipped");
    struct Row {
        bool winBefore;  // the outcome of the level played before this build
        int locationIndex, levelIndex;
        std::string level;
    };
    // The location index keeps growing and is not reset after the last location. Indices 0 to 2
    // are the tutorials, 3 to 5 the main locations, and from 6 on the main ones repeat: 6 is A
    // again, 7 the empty one, 8 is B and 9 is A. Empty locations still take up an index, so the
    // place jumps from 0 to 2 and from 3 to 5.
    const std::vector<Row> rows = {
        {true, 0, 0, "t1"},  {true, 0, 1, "t2"},  {true, 2, 0, "t3"},  {true, 3, 0, "a1"}, {false, 3, 0, "a1"},
        {true, 3, 1, "a2"},  {true, 5, 0, "b1"},  {true, 6, 0, "a1"},  {true, 6, 1, "a2"}, {true, 8, 0, "b1"},
        {false, 8, 0, "b1"}, {true, 9, 0, "a1"},
    };
    int wins = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE("build " + std::to_string(i));
        // No level was played before the first build, so the outcome in its row is not used.
        if (i > 0) {
            Levels().StartLevel();
            Levels().CurrentLevel()->FinishLevel(row.winBefore);
            if (row.winBefore) ++wins;
        }
        ASSERT_TRUE(Build());
        EXPECT_EQ(CurrentName(), row.level);
        EXPECT_EQ(SavedPlace(), std::make_pair(row.locationIndex, row.levelIndex));
        // After the loss in row 4 the index stays at 3, just as the place does. The skipped empty
        // locations do not raise it either.
        EXPECT_EQ(Levels().CurrentLevel()->LevelIndex, wins) << "the level index is the number of levels won";
    }
    EXPECT_EQ(Statistics().CompletedLevelsCount(), wins);
    // Starts are counted, not builds. The level of the last row is built but never started, so 12
    // rows give 11.
    EXPECT_EQ(Statistics().StartedLevelsCount(), static_cast<int>(rows.size()) - 1);
    EXPECT_EQ(Log()->Count(engine::LogLevel::Info, "CommonLevelsManager: built"), static_cast<int>(rows.size()));
}

TEST_F(CommonLevelsManagerTest, ALevelPausedInAnEarlierRunIsReportedAsLeftExactlyOnce) {
    WriteSettings({Location("T", {"t1", "t2"})}, {Location("A", {"a1"})});
    WriteLevelTemplate("t1", {{"_defaultProgress", 0.25}});
    Start();
    ASSERT_TRUE(Build());
    Levels().StartLevel();
    // 175 frames of 0.02 are 3.5 seconds, which the report below gives as 3.
    Frames(175);
    Restart();

    ASSERT_TRUE(Build());
    EXPECT_EQ(CurrentName(), "t1") << "a level left unfinished is played again";
    const auto left = SentNamed("level_finish");
    ASSERT_EQ(left.size(), 1u);
    Parameters expected = FirstLevelParameters();
    // Progress is sent as a percentage in text, so 0.25 becomes "25". The other parameters, with
    // the count of 1, are those of the level that was left, not of the one just built.
    expected.Set("progress", std::string("25")).Set("time", 3).Set("result", std::string("leave"));
    EXPECT_EQ(left[0].parameters, expected);
    EXPECT_EQ(Levels().CurrentLevelAnalytics().LevelCount, 2) << "the member record keeps the new level's count";
    EXPECT_FALSE(Levels().CurrentLevelAnalytics().Result.has_value());
    // The record is emptied once it has been reported; otherwise each later run would report the
    // same level again.
    EXPECT_EQ(Statistics().LastStartedLevelInfo(), LastCommonLevelSavedProgressInfo::Empty);
    EXPECT_EQ(Statistics().ProgressForLevel("t1"), (CommonLevelSaveInfo{0.25f, false, 3}));

    // Not started this time: the next run has nothing to report.
    Restart();
    ASSERT_TRUE(Build());
    EXPECT_TRUE(SentNamed("level_finish").empty());
}

TEST_F(CommonLevelsManagerTest, APauseDuringPlayFollowedByAFinishLeavesNothingToReport) {
    StandardContent();
    Start();
    ASSERT_TRUE(Build());
    Levels().StartLevel();
    Frames(75);
    runtime->NotifyPause(true);
    // 75 frames make 1.5 seconds, saved as 1. The finish below has to clear this record, or the
    // next run would report a won level as left.
    EXPECT_EQ(Statistics().LastStartedLevelInfo(), (LastCommonLevelSavedProgressInfo{1, 0.0f}));
    runtime->NotifyPause(false);
    Levels().CurrentLevel()->FinishLevel(true);
    EXPECT_EQ(Statistics().LastStartedLevelInfo(), LastCommonLevelSavedProgressInfo::Empty);
    Restart(false);
    ASSERT_TRUE(Build());
    // The sent events are those of the new run only; the start and finish of the first run are no
    // longer in the list.
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(CurrentName(), "t2");
}

TEST_F(CommonLevelsManagerTest, AWinAndALossAreReportedAndOnlyANonReplayedWinMovesThePlace) {
    StandardContent();
    Start();
    // A full round of build, start, 2.5 seconds of play and a loss. The time is cut to 2 in the
    // event, in the manager and in the saved progress.
    Play(false, 2.5);
    auto finish = SentNamed("level_finish");
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_EQ(finish[0].Text("result"), "lose");
    EXPECT_EQ(finish[0].Text("progress"), "0");
    EXPECT_EQ(finish[0].Text("time"), "2");
    EXPECT_EQ(Levels().CompleteLevelTime(), 2);
    EXPECT_EQ(Statistics().CompletedLevelsCount(), 0);
    EXPECT_EQ(SavedPlace(), std::make_pair(0, 0));
    EXPECT_EQ(Statistics().StartedLevelsCount(), 1);
    EXPECT_EQ(Statistics().ProgressForLevel("t1"), (CommonLevelSaveInfo{0.0f, false, 2.0f}));

    // A replay of a main level is numbered by its place and moves nothing when won.
    ASSERT_TRUE(Build(MainLevel(0, 1, true)));
    EXPECT_TRUE(Levels().IsReplayLevel());
    // The index of a replay comes from its place: two tutorial levels and a1 stand before a2, so
    // it is 3, and the reported level number is one higher, 4. The number of levels won, still 0,
    // plays no part.
    EXPECT_EQ(Levels().CurrentLevel()->LevelIndex, 3);
    Levels().StartLevel();
    Levels().CurrentLevel()->FinishLevel(true);
    finish = SentNamed("level_finish");
    ASSERT_EQ(finish.size(), 2u);
    EXPECT_EQ(finish[1].Text("result"), "win");
    EXPECT_EQ(finish[1].Text("progress"), "100");
    EXPECT_EQ(finish[1].Text("level_number"), "4");
    // Winning a replay marks a2 as complete but leaves the count of completed levels and the saved
    // place alone, so the next plain build gives t1 again.
    EXPECT_EQ(Statistics().CompletedLevelsCount(), 0);
    EXPECT_EQ(SavedPlace(), std::make_pair(0, 0));
    EXPECT_TRUE(Statistics().IsLevelComplete("a2"));

    ASSERT_TRUE(Build());
    EXPECT_EQ(CurrentName(), "t1") << "the same level is built after a loss and a replay";
}

TEST_F(CommonLevelsManagerTest, ALevelKeptByABuildThatDestroysNothingNoLongerCounts) {
    StandardContent();
    Start();
    ASSERT_TRUE(Build());
    CommonLevel* kept = Levels().CurrentLevel();
    kept->StartLevel();
    CommonCreateLevelInfo request = MainLevel(0, 0);
    // The flags are bits, so masking one out of All keeps the other steps of a normal build.
    request.Config = CommonLevelCreateConfig::All & ~CommonLevelCreateConfig::DestroyOldLevel;
    ASSERT_TRUE(Build(request));
    EXPECT_NE(Levels().CurrentLevel(), kept);
    // A queued destruction would be carried out in this frame, so finding two levels afterwards
    // means the old one was really kept.
    Frame();
    EXPECT_EQ(LiveLevels(), 2) << "asked not to destroy the old level";
    // The kept level still runs its own finish, but the manager now follows the new level, so no
    // event is sent and the place does not move.
    kept->FinishLevel(true);
    EXPECT_TRUE(SentNamed("level_finish").empty());
    EXPECT_EQ(SavedPlace(), std::make_pair(0, 0));
}

// The parameter is the settings' switch for a separate bonus counter; each test of the suite runs
// once with it off and once with it on.
class BonusCounterTest : public CommonLevelsManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BonusCounterTest, AWonBonusLevelRaisesTheBonusCounterOnlyWhenTheSettingsAskForIt) {
    const bool separate = GetParam();
    WriteSettings({Location("T", {"t1"})}, {{{"LocationName", "A"}, {"LevelInfos", {LevelEntry("bonus", "bonus", "Bonus")}}}},
                  {{"_useAnotherCounterForBonusLevel", separate}});
    WriteLevelTemplate("bonus", {{"_levelType", "Bonus"}});
    Start();
    // Index 1 is location A, so the run starts at the bonus level and skips the tutorial.
    Statistics().SetCurrentLocationIndex(1);
    Play(true);
    EXPECT_EQ(CurrentName(), "bonus");
    // Exactly one of the two counters goes up, whichever way the switch stands.
    EXPECT_EQ(Statistics().CompletedBonusLevelsCount(), separate ? 1 : 0);
    EXPECT_EQ(Statistics().CompletedLevelsCount(), separate ? 0 : 1);
    // The place moves on after a bonus win in both cases. Index 1 lies past A's single level, and
    // it takes a later build to turn that into the next location.
    EXPECT_EQ(Statistics().CurrentLocationLevelIndex(), 1);
    // The template says "Bonus", and the event carries the type in lower case.
    EXPECT_EQ(SentNamed("level_finish")[0].Text("level_type"), "bonus");
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutTheSeparateCounter, BonusCounterTest, ::testing::Bool());

TEST_F(CommonLevelsManagerTest, TheLevelLoopCountsPassesOverTheMainLevels) {
    std::vector<std::string> tutorial, main;
    for (int i = 1; i <= 6; ++i) tutorial.push_back("t" + std::to_string(i));
    for (int i = 1; i <= 10; ++i) main.push_back("m" + std::to_string(i));
    WriteSettings({Location("T", tutorial)}, {Location("M", main)});
    Start();
    // The six tutorial levels are passed once and do not count towards the loop, which afterwards
    // grows by one for each ten main levels. With 15 completed, nine main levels are done and the
    // loop is still 1; 16 gives 2 and 26 gives 3.
    for (const auto& [completed, loop] : std::vector<std::pair<int, int>>{{0, 1}, {6, 1}, {15, 1}, {16, 2}, {25, 2}, {26, 3}}) {
        // The loop counts both counters.
        Statistics().SetCompletedLevelsCount(completed / 2);
        // The total is split between the counters, such as 7 and 8 for 15, so a loop or number
        // taken from only one of them would come out wrong.
        Statistics().SetCompletedBonusLevelsCount(completed - completed / 2);
        // The same level is requested each time. Without the replay flag its number follows the
        // completed levels and not its place.
        ASSERT_TRUE(Build(MainLevel(0, 0)));
        EXPECT_EQ(Levels().CurrentLevelAnalytics().LevelLoop, loop) << completed;
        EXPECT_EQ(Levels().CurrentLevelAnalytics().LevelNumber, completed + 1) << completed;
    }
}

TEST_F(CommonLevelsManagerTest, TheLocationsLookIsAppliedOnlyWhileANewLevelIsCreated) {
    WriteContent("Assets/Materials/Sky.asset", {{"class", "Material"}, {"fields", {{"color", {{"r", 0.1}, {"g", 0.2}, {"b", 0.9}, {"a", 1}}}}}});
    const json look = {{"EnvironmentColor", {{"r", 0.5}, {"g", 0.4}, {"b", 0.3}, {"a", 1}}},
                       {"SkyboxMaterial", {{"guid", GuidFor("Assets/Materials/Sky.asset")}}},
                       {"FogConfiguration", {{"IsFog", true}, {"Color", {{"r", 1}, {"g", 0}, {"b", 0}, {"a", 1}}}, {"Mode", 1}, {"Start", 5}, {"End", 50}}},
                       {"CameraColor", {{"r", 0}, {"g", 1}, {"b", 0}, {"a", 1}}}};
    WriteSettings({Location("T", {"t1"}, look)}, {Location("A", {"a1"})});
    Start();
    engine::RenderSettings& render = engine::CurrentRenderSettings();
    // Kept so that the later comparison shows that the build changed the ambient light.
    const engine::Color ambientBefore = render.AmbientLight();
    ASSERT_TRUE(Build());
    ASSERT_NE(render.Skybox(), nullptr);
    EXPECT_EQ(render.Skybox()->GetName(), "Sky");
    // The light, sky and fog of location T are in place as soon as the build returns, without a
    // frame in between.
    EXPECT_EQ(render.AmbientLight(), engine::Color(0.5f, 0.4f, 0.3f, 1));
    EXPECT_TRUE(render.Fog());
    EXPECT_EQ(render.FogColor(), engine::Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(render.FogEndDistance(), 50);
    EXPECT_NE(ambientBefore, render.AmbientLight());

    // The camera colour is applied only on request.
    engine::Camera* camera = Levels().CurrentLevel()->CameraController()->CurrentCamera();
    EXPECT_NE(camera->BackgroundColor(), engine::Color(0, 1, 0, 1));
    // The colour comes from the location but is handed over by the caller; the build itself left
    // the camera as its template had it.
    Levels().SetCameraColor(Levels().CurrentLocationInfo()->CameraColor);
    EXPECT_EQ(camera->BackgroundColor(), engine::Color(0, 1, 0, 1));

    // A request that creates nothing applies no look, even with the look flags set.
    CommonCreateLevelInfo request = MainLevel(0, 0);
    // This request destroys the old level but does not ask for a new one. The build still returns
    // true, since it did what was asked. Location A has no look of its own, so the fog and sky
    // seen afterwards are still those of T.
    request.Config = CommonLevelCreateConfig::DestroyOldLevel | CommonLevelCreateConfig::ApplyLocationFog |
                     CommonLevelCreateConfig::ApplyLocationSkybox;
    ASSERT_TRUE(Build(request));
    EXPECT_EQ(Levels().CurrentLevel(), nullptr) << "the old level is gone and no new one was asked for";
    EXPECT_TRUE(render.Fog());
    EXPECT_EQ(render.Skybox()->GetName(), "Sky");
    // Creating without the look flags keeps the look too.
    request.Config = ~(CommonLevelCreateConfig::ApplyLocationFog | CommonLevelCreateConfig::ApplyLocationSkybox |
                       CommonLevelCreateConfig::ApplyLocationEnvironmentColor);
    ASSERT_TRUE(Build(request));
    EXPECT_EQ(CurrentName(), "a1");
    EXPECT_TRUE(render.Fog());
    EXPECT_EQ(render.AmbientLight(), engine::Color(0.5f, 0.4f, 0.3f, 1));
    // Without InitializeLevel the level is built but left uninitialised.
    EXPECT_EQ(Levels().CurrentLevel()->CurrentState(), CommonLevelState::Initialized);
    // With only this bit removed the level is still created and becomes the current one, but
    // Initialize has to be called by someone else before it can be used.
    request.Config = CommonLevelCreateConfig::All & ~CommonLevelCreateConfig::InitializeLevel;
    ASSERT_TRUE(Build(request));
    EXPECT_EQ(Levels().CurrentLevel()->CurrentState(), CommonLevelState::None);
}

TEST_F(CommonLevelsManagerTest, ABuildThatCannotMakeItsLevelSaysWhyOnceAndLeavesNoLevelBehind) {
    // Pairs a broken level entry with a part of the error text that it has to cause.
    struct Case {
        const char* name;
        json entry;
        const char* error;
    };
    // This template sits in the right folder and loads, but its root has no level component.
    WriteContent("Assets/Resources/Levels/NoLevel.prefab", {{"root", {{"name", "NoLevel"}, {"children", {{{"name", "Floor"}}}}}}});
    WriteContent("Assets/Levels/Outside.prefab", {{"root", {{"name", "Outside"}, {"components", {{{"class", "Level"}}}}}}});
    // Gives "gone" a line in the GUID map although no such template is written. The lookup then
    // succeeds and only the load fails, which keeps this case apart from the unknown GUID.
    extraGuidMapLines = GuidFor(TemplatePath("gone")) + TemplatePath("gone") + "\n";
    const std::vector<Case> cases = {
        {"no link", LevelEntry("bad", ""), "has no template link"},
        {"an unknown GUID", {{"Name", "bad"}, {"LevelPrefabAsset", {{"AssetGuid", "ffffffffffffffffffffffffffffffff"}}}}, "is not in the GUID map"},
        {"outside the resources", {{"Name", "bad"}, {"LevelPrefabAsset", {{"AssetGuid", GuidFor("Assets/Levels/Outside.prefab")}}}},
         "which is not under a \"Resources/\" folder"},
        {"no level on the root", {{"Name", "bad"}, {"LevelPrefabAsset", {{"AssetGuid", GuidFor(TemplatePath("NoLevel"))}}}},
         "carries no CommonLevel on its root"},
        {"a file the content does not have", LevelEntry("bad", "gone"), "could not be loaded"},
    };
    json broken = json::array();
    // Each case becomes a main location of its own, so the loop index below also serves as the
    // location index of the request.
    for (const Case& c : cases) broken.push_back({{"LocationName", c.name}, {"LevelInfos", {c.entry}}});
    WriteSettings({Location("T", {"t1"})}, broken);
    Start();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Each round first plays a working level and pauses it, so that a record of a level left
        // unfinished exists when the broken build runs.
        ASSERT_TRUE(Build());
        Levels().StartLevel();
        Frame();
        runtime->NotifyPause(true);
        // Kept to compare with after the failure: the broken build must neither report this record
        // nor clear it.
        const auto left = Statistics().LastStartedLevelInfo();
        ASSERT_GE(left.Time, 0);
        const std::size_t sentBefore = Sent().size();

        EXPECT_FALSE(Build(MainLevel(static_cast<int>(i), 0)));
        ExpectErrors(1, cases[i].error);
        // The old level is already gone although the new one failed, so the game has no current
        // level after a failed build.
        EXPECT_EQ(Levels().CurrentLevel(), nullptr);
        Frame();
        EXPECT_EQ(LiveLevels(), 0) << "no half-built level";
        // The info of the failed level stays set, and through it the test can see that the
        // template was let go.
        EXPECT_FALSE(Levels().CurrentLevelInfo()->LevelPrefabAsset.IsLoaded()) << "nothing of it stays loaded";
        EXPECT_EQ(Sent().size(), sentBefore) << "no leave is reported for a build that failed";
        EXPECT_EQ(Statistics().LastStartedLevelInfo(), left);
        // Starting without a level is allowed and costs only a warning.
        Levels().StartLevel();
        ExpectLog(engine::LogLevel::Warning, 1, "there is no level to start");
    }
    // The game goes on: the saved place still builds, and reports the level left before.
    ASSERT_TRUE(Build());
    EXPECT_EQ(LiveLevels(), 1);
    // The earlier rounds sent leave events of their own, so the last one is the report for the
    // level of the final round.
    EXPECT_EQ(SentNamed("level_finish").back().Text("result"), "leave");
}

TEST_F(CommonLevelsManagerTest, ALocationWithoutLevelsIsReportedAtStartAndWhenAskedFor) {
    WriteSettings({Location("T", {"t1"})}, {Location("Empty", {}), Location("A", {"a1"})});
    Start();
    Levels();
    ExpectErrors(1, "main location 0 'Empty' has no levels; it is skipped");
    CommonCreateLevelInfo request = CommonCreateLevelInfo::Default();
    // A location named in the request is not skipped the way it is when the saved place is
    // followed; the build fails with an error of its own.
    request.LocationInfo = &Settings().LocationInfos()[0];
    EXPECT_FALSE(Build(request));
    ExpectErrors(1, "location 'Empty' has no levels; no level is built");
    // Index 1 is the empty location, and the build moves the saved place on to A at index 2.
    Statistics().SetCurrentLocationIndex(1);
    ASSERT_TRUE(Build());
    EXPECT_EQ(CurrentName(), "a1");
    EXPECT_EQ(SavedPlace(), std::make_pair(2, 0));
}

TEST_F(CommonLevelsManagerTest, WithoutALocationsSettingsAssetTheGameGoesOnWithoutLevels) {
    // A level template exists here, but no settings asset lists it.
    WriteLevelTemplate("orphan");
    Start();
    Levels();
    ExpectErrors(1, "Config not found CommonLocationsSettings");
    EXPECT_FALSE(Build());
    ExpectLog(engine::LogLevel::Warning, 1, "there are no locations settings");
    // Starting and pausing without settings must leave the statistics and the events untouched.
    Levels().StartLevel();
    runtime->NotifyPause(true);
    EXPECT_EQ(Statistics().LastStartedLevelInfo(), LastCommonLevelSavedProgressInfo::Empty);
    EXPECT_EQ(Statistics().StartedLevelsCount(), 0);
    EXPECT_TRUE(Sent().empty());
    Frames(3);
}

TEST_F(CommonLevelsManagerTest, AnAsynchronousBuildCompletesInALaterFrameAndTheLaterOfTwoWins) {
    StandardContent();
    Start();
    engine::Task<bool> build = Levels().CreateLevelAsync();
    // No frame has run yet, so the build cannot have finished inside the call.
    EXPECT_FALSE(build.IsCompleted());
    EXPECT_TRUE(Levels().LoadLevelTask().IsValid());
    EXPECT_EQ(Levels().CurrentLevel(), nullptr);
    // The limit of ten frames keeps a build that never completes from hanging the test; the
    // assertion below fails instead.
    for (int i = 0; i < 10 && !build.IsCompleted(); ++i) Frame();
    ASSERT_TRUE(build.IsCompleted());
    EXPECT_TRUE(build.Result());
    EXPECT_EQ(CurrentName(), "t1");

    engine::Task<bool> first = Levels().CreateLevelAsync(MainLevel(0, 1));
    // Requested before the first build has had a frame. The first is a2 and this one is b1, and
    // the newer request overtakes the older one.
    engine::Task<bool> second = Levels().CreateLevelAsync(MainLevel(1, 0));
    for (int i = 0; i < 10 && !(first.IsCompleted() && second.IsCompleted()); ++i) Frame();
    // The overtaken build completes with false rather than staying open, so code that waits for it
    // can go on.
    EXPECT_FALSE(first.Result());
    EXPECT_TRUE(second.Result());
    EXPECT_EQ(CurrentName(), "b1");
    Frame();
    EXPECT_EQ(LiveLevels(), 1);
    EXPECT_FALSE(Settings().LocationInfos()[0].LevelInfos[1].LevelPrefabAsset.IsLoaded()) << "the overtaken build let go of its template";
}

TEST_F(CommonLevelsManagerTest, OnlyALevelBeingPlayedIsSavedWhenTheApplicationPauses) {
    StandardContent();
    Start();
    // This pause comes before any build, so there is no level at all to save.
    runtime->NotifyPause(true);
    EXPECT_EQ(Statistics().LastStartedLevelInfo(), LastCommonLevelSavedProgressInfo::Empty);
    ASSERT_TRUE(Build());
    runtime->NotifyPause(true);
    EXPECT_EQ(Statistics().LastStartedLevelInfo(), LastCommonLevelSavedProgressInfo::Empty) << "built, not started";
    Levels().StartLevel();
    // 125 frames of 0.02 are 2.5 seconds of play.
    Frames(125);
    runtime->NotifyPause(true);
    EXPECT_EQ(Statistics().LastStartedLevelInfo(), (LastCommonLevelSavedProgressInfo{2, 0.0f})) << "the fraction is dropped";
}

TEST_F(CommonLevelsManagerTest, ALevelDestroyedByOthersCountsAsNone) {
    StandardContent();
    Start();
    ASSERT_TRUE(Build());
    // The level goes away behind the manager's back. After the frame the manager reads it as null
    // and does not hand out the destroyed object.
    engine::Object::Destroy(Levels().CurrentLevel()->GetGameObject());
    Frame();
    EXPECT_EQ(Levels().CurrentLevel(), nullptr);
    // Setting the camera colour and pausing both have to get by without a level here, and the next
    // build works as usual.
    Levels().SetCameraColor(engine::Color::Red());
    runtime->NotifyPause(true);
    ASSERT_TRUE(Build());
    EXPECT_NE(Levels().CurrentLevel(), nullptr);
}

TEST_F(CommonLevelsManagerTest, ARestartReportsTheLevelAndBuildsTheSamePlaceAgain) {
    StandardContent();
    Start();
    ASSERT_TRUE(Build());
    CommonLevel* first = Levels().CurrentLevel();
    Levels().StartLevel();
    Frames(75);
    // The pause saves the running level, so there is a record that the restart has to clear.
    // Otherwise the same attempt would be reported a second time as left.
    runtime->NotifyPause(true);
    engine::Task<bool> restart = Levels().RestartLevel();
    // The restart is complete when the call returns, with no frame in between, unlike
    // CreateLevelAsync.
    ASSERT_TRUE(restart.IsCompleted());
    EXPECT_TRUE(restart.Result());
    const auto finish = SentNamed("level_finish");
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_EQ(finish[0].Text("result"), "restart");
    // 75 frames make 1.5 seconds, sent as 1.
    EXPECT_EQ(finish[0].Text("time"), "1");
    // The restart builds a new level object and does not reset the old one, so a pointer to the
    // old level must not be kept.
    EXPECT_NE(Levels().CurrentLevel(), first);
    EXPECT_EQ(CurrentName(), "t1");
    EXPECT_EQ(Statistics().LastStartedLevelInfo(), LastCommonLevelSavedProgressInfo::Empty);
}

TEST_F(CommonLevelsManagerTest, ASavedProgressOutsideZeroToOneIsReportedWithinIt) {
    StandardContent();
    Start();
    // Writes a time of 4 and a progress of 7.5 directly, as a damaged save might hold. The
    // progress is limited to 1 and sent as "100", and the time is passed on as it is.
    Statistics().SetLastStartedLevelInfo({4, 7.5f});
    ASSERT_TRUE(Build());
    ExpectErrors(1, "the saved progress 7.5 of the level left unfinished is outside 0..1");
    EXPECT_EQ(SentNamed("level_finish")[0].Text("progress"), "100");
    EXPECT_EQ(SentNamed("level_finish")[0].Text("time"), "4");
}

TEST_F(CommonLevelsManagerTest, TheFrameworkReadsTheLevelWithoutEverCreatingTheManager) {
    StandardContent();
    WriteContent("Assets/Resources/Prefabs/GameContainer.prefab",
                 {{"root", {{"name", "GameContainer"}, {"components", {{{"class", "GameContainer"}}}}}}});
    Start();
    GameContainer& container = *GameContainer::Instance();
    EXPECT_EQ(container.CameraController(), nullptr);
    // While there is no manager, the container takes the analytics record from the statistics.
    EXPECT_EQ(container.CurrentLevelAnalyticsInfo(), Statistics().LastLevelAnalyticsInfo());
    // This has to be checked before Build, because Levels creates the manager on first use.
    EXPECT_FALSE(CommonLevelsManager::HasInstance());

    ASSERT_TRUE(Build());
    CommonLevel* level = Levels().CurrentLevel();
    // From here on the container answers from the level that the manager holds: its camera, its
    // centre point and its SpawnObjects child.
    EXPECT_EQ(container.CameraController(), level->CameraController());
    EXPECT_EQ(container.MainCamera(), level->CameraController()->CurrentCamera());
    EXPECT_EQ(container.DefaultSpawnObjectsRoot(), level->GetTransform().Find("SpawnObjects"));
    EXPECT_EQ(container.PlayableGameCenterPoint(), &level->CameraController()->GetTransform());
    EXPECT_EQ(container.CurrentLevelAnalyticsInfo(), Levels().CurrentLevelAnalytics());
}

TEST_F(CommonLevelsManagerTest, AnOldSaveHasTheLevelsBeforeItsPlaceMarkedFromTheGamesLocations) {
    StandardContent();
    Start();
    // Index 2 is location B, and level index 1 lies just past its single level, so b1 counts as
    // played as well.
    Statistics().SetCurrentLocationIndex(2);
    Statistics().SetCurrentLocationLevelIndex(1);
    Restart(false);
    // The marking happens when the manager is created in the new run; without this access the
    // progress list would not be filled.
    Levels();
    std::vector<std::string> completed;
    // The names are compared in the order in which the progress list gives them, which is
    // alphabetical and not the order of play.
    for (const auto& [name, info] : Statistics().LevelsProgress())
        if (info.IsCompleted) completed.push_back(name);
    // Locations 0 and 1 whole, the first level of location 2.
    EXPECT_EQ(completed, (std::vector<std::string>{"a1", "a2", "b1", "t1", "t2"}));
}

}  // namespace
