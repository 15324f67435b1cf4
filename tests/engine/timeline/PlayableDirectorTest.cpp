/*
 * Runs a playable director against a one-second timeline with three tracks and checks its time,
 * play state and graph. The fixture builds the shared timeline for each test, and MakeDirector
 * hands it over while the object is still inactive, so that activation is what starts play. Time
 * then moves in one of two ways: through runtime frames, or through a direct Advance in manual
 * mode. The last test leaves the director out and fills a timeline asset from content fields.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/ObjectFields.h"
#include "engine/core/GameObject.h"
#include "engine/timeline/PlayableDirector.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using namespace engine;

class PlayableDirectorTest : public RuntimeFixture {
protected:
    PlayableDirectorTest() {
        timeline = CurrentObjects().Create<TimelineAsset>();
        timeline->SetDuration(1.0);
        // The last field is the muted flag. Index 1 starts unmuted and index 2 muted, so the
        // rebuild test can flip both and see a change in each direction.
        timeline->Tracks() = {{"Body", TimelineTrackType::Animation, false},
                              {"Voice", TimelineTrackType::Audio, false},
                              {"Music", TimelineTrackType::Audio, true}};
        runtime.RunFrame();  // the first frame has no delta
    }

    // An inactive object, so the asset is set before the director wakes.
    PlayableDirector* MakeDirector(bool active = true) {
        GameObject* object = GameObject::Create("Cutscene");
        object->SetActive(false);
        auto* director = object->AddComponent<PlayableDirector>();
        director->SetPlayableAsset(timeline);
        object->SetActive(active);
        return director;
    }

    TimelineAsset* timeline = nullptr;
};

TEST_F(PlayableDirectorTest, PlaysWhenEnabledAndAdvancesOnScaledTime) {
    PlayableDirector* director = MakeDirector();
    EXPECT_EQ(director->State(), PlayState::Playing);
    EXPECT_TRUE(director->HasGraph());
    runtime.GetTime().SetTimeScale(0.5f);
    // Four frames of 0.2 s at half speed give 4 x 0.2 x 0.5 = 0.4. The unscaled frame further down
    // adds its full 0.2 although the scale is still 0.5, which gives 0.6.
    Frames(4, 0.2);
    EXPECT_NEAR(director->GetTime(), 0.4, 1e-6);

    director->SetTimeUpdateMode(DirectorUpdateMode::UnscaledGameTime);
    Frame(0.2);
    EXPECT_NEAR(director->GetTime(), 0.6, 1e-6);
    director->SetTimeUpdateMode(DirectorUpdateMode::Manual);
    Frame(0.2);
    EXPECT_NEAR(director->GetTime(), 0.6, 1e-6) << "a manual director moves only when told";
}

TEST_F(PlayableDirectorTest, WrapModeDecidesWhatHappensAtTheEnd) {
    struct Case {
        DirectorWrapMode mode;
        double time;
        PlayState state;
    };
    // Advancing by 1.25 overshoots the 1.0 duration by 0.25. Hold stays on 1.0 and still counts as
    // playing, Loop wraps to 1.25 - 1.0 = 0.25, and None goes back to 0 and pauses.
    for (const Case& c : {Case{DirectorWrapMode::Hold, 1.0, PlayState::Playing}, Case{DirectorWrapMode::Loop, 0.25, PlayState::Playing},
                          Case{DirectorWrapMode::None, 0.0, PlayState::Paused}}) {
        PlayableDirector* director = MakeDirector();
        director->SetExtrapolationMode(c.mode);
        director->SetTimeUpdateMode(DirectorUpdateMode::Manual);
        director->Advance(1.25);
        EXPECT_NEAR(director->GetTime(), c.time, 1e-9) << static_cast<int>(c.mode);
        EXPECT_EQ(director->State(), c.state) << static_cast<int>(c.mode);
    }
}

TEST_F(PlayableDirectorTest, MutedFlagsReachTheGraphOnlyThroughARebuildThatKeepsTime) {
    PlayableDirector* director = MakeDirector();
    EXPECT_TRUE(director->IsTrackPlayingInGraph(1));
    EXPECT_FALSE(director->IsTrackPlayingInGraph(2));
    // Index 3 is one past the last track, and the answer for it is false rather than an error.
    EXPECT_FALSE(director->IsTrackPlayingInGraph(3));
    director->SetTime(0.3);

    timeline->Tracks()[1].muted = true;
    timeline->Tracks()[2].muted = false;
    EXPECT_TRUE(director->IsTrackPlayingInGraph(1)) << "a built graph keeps the flags it was built with";
    director->RebuildGraph();
    EXPECT_FALSE(director->IsTrackPlayingInGraph(1));
    EXPECT_TRUE(director->IsTrackPlayingInGraph(2));
    EXPECT_DOUBLE_EQ(director->GetTime(), 0.3);
    EXPECT_EQ(director->State(), PlayState::Playing);
    // One build came from the activation and one from RebuildGraph. Editing the flags added none.
    EXPECT_EQ(director->GraphBuildCount(), 2);
}

TEST_F(PlayableDirectorTest, DeactivationStopsAndActivationPlaysFromTheStart) {
    PlayableDirector* director = MakeDirector();
    Frames(2, 0.2);
    director->GetGameObject()->SetActive(false);
    EXPECT_EQ(director->State(), PlayState::Paused);
    EXPECT_FALSE(director->HasGraph());
    // Two frames had moved the time on, so 0 shows that deactivation rewinds and does not just
    // pause in place.
    EXPECT_DOUBLE_EQ(director->GetTime(), 0.0);
    director->GetGameObject()->SetActive(true);
    EXPECT_EQ(director->State(), PlayState::Playing);
}

TEST_F(PlayableDirectorTest, BadInputIsReportedAndChangesNothing) {
    GameObject* object = GameObject::Create("Empty");
    // The object is already active, so the component is enabled before any asset could be set.
    auto* director = object->AddComponent<PlayableDirector>();
    EXPECT_EQ(director->State(), PlayState::Paused) << "nothing to play on enable, and no error for it";
    director->Play();
    ExpectErrors(1, "has no timeline");
    EXPECT_EQ(director->State(), PlayState::Paused);
    // A valid time goes in first, so that the rejected NaN has a value to leave untouched.
    director->SetTime(0.5);
    director->SetTime(std::nan(""));
    ExpectErrors(1, "not a finite number");
    EXPECT_DOUBLE_EQ(director->GetTime(), 0.5);
    // Unlike the NaN time, a negative duration does change the stored value: it is reported and
    // becomes 0, replacing the 1.0 from the fixture.
    timeline->SetDuration(-2);
    ExpectErrors(1, "duration");
    EXPECT_DOUBLE_EQ(timeline->Duration(), 0.0);
}

TEST_F(PlayableDirectorTest, TimelineReadsItsTracksFromContent) {
    // The fields below hold no object references, so both lookups can answer null. The context is
    // needed for the read itself and for its error count.
    class NoReferences final : public ReadContext {
    public:
        Object* ResolveLocal(const std::string&) override { return nullptr; }
        Object* ResolveGuid(const std::string&) override { return nullptr; }
    } context;
    auto* asset = CurrentObjects().Create<TimelineAsset>();
    // Type 1 reads as Audio. The second track gives only a name, so its type and muted flag have
    // to come from the defaults.
    ReadObjectFields(*asset,
                     {{"duration", 2.5}, {"tracks", {{{"name", "Hit"}, {"type", 1}, {"muted", true}}, {{"name", "Cam"}}}}},
                     context);
    ASSERT_EQ(context.ErrorCount(), 0);
    EXPECT_DOUBLE_EQ(asset->Duration(), 2.5);
    ASSERT_EQ(asset->Tracks().size(), 2u);
    EXPECT_EQ(asset->Tracks()[0].type, TimelineTrackType::Audio);
    EXPECT_TRUE(asset->Tracks()[0].muted);
    EXPECT_EQ(asset->Tracks()[1].type, TimelineTrackType::Animation);
    EXPECT_FALSE(asset->Tracks()[1].muted);
}

}  // namespace
