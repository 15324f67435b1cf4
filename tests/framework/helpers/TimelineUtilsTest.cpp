/*
 * Mutes and unmutes the audio tracks of a playing timeline, directly or by following the on/off
 * state of the effects and music channels. The mute flags live in the timeline asset, while what
 * sounds is decided by the graph the director built from it, so a flag takes effect only after a
 * rebuild. The tests therefore look at both the flags and the graph.
 */
#include <gtest/gtest.h>

#include "engine/timeline/PlayableDirector.h"
#include "framework/audio/MusicAudioSystem.h"
#include "framework/audio/SfxAudioSystem.h"
#include "framework/helpers/TimelineUtils.h"
#include "tests/framework/helpers/HelpersFixture.h"

namespace helperstest {
namespace {

using engine::TimelineTrackType;

class TimelineUtilsTest : public HelpersFixture {
protected:
    TimelineUtilsTest() {
        timeline = engine::CurrentObjects().Create<engine::TimelineAsset>();
        timeline->SetDuration(10);
        // The order matters: the helpers below ask for tracks 1 and 2 as the audio ones, and track
        // 0 is the animation that muting must leave alone.
        timeline->Tracks() = {{"Body", TimelineTrackType::Animation, false},
                              {"Voice", TimelineTrackType::Audio, false},
                              {"Steps", TimelineTrackType::Audio, false}};
        engine::GameObject* object = Inactive("Cutscene");
        director = object->AddComponent<engine::PlayableDirector>();
        director->SetPlayableAsset(timeline);
        object->SetActive(true);
        // Waking the object starts playback, and two frames move the time off zero; otherwise a
        // rebuild that restarted from the beginning could not be told from one that kept the time.
        Frames(2);
    }

    bool AudioPlaying() const { return director->IsTrackPlayingInGraph(1) && director->IsTrackPlayingInGraph(2); }
    // Not the negation of AudioPlaying: with one audio track playing and the other silent, both
    // return false, so a half-applied change fails either check.
    bool AudioSilent() const { return !director->IsTrackPlayingInGraph(1) && !director->IsTrackPlayingInGraph(2); }

    engine::TimelineAsset* timeline = nullptr;
    engine::PlayableDirector* director = nullptr;
};

TEST_F(TimelineUtilsTest, MutingTouchesOnlyAudioTracksAndRebuildsKeepingTheTime) {
    const double before = director->GetTime();
    ASSERT_GT(before, 0);
    TimelineUtils::SwitchMuting(director, true, false);
    EXPECT_TRUE(timeline->Tracks()[1].muted);
    EXPECT_TRUE(timeline->Tracks()[2].muted);
    EXPECT_FALSE(timeline->Tracks()[0].muted);
    EXPECT_TRUE(AudioPlaying()) << "without rebuilding the playing graph still sounds";

    // The flags are already set, so this call differs from the first by the rebuild alone. No
    // frame runs in between, which is why the time can be compared exactly.
    TimelineUtils::SwitchMuting(director, true, true);
    EXPECT_TRUE(AudioSilent());
    EXPECT_TRUE(director->IsTrackPlayingInGraph(0));
    EXPECT_DOUBLE_EQ(director->GetTime(), before);
    EXPECT_EQ(director->State(), engine::PlayState::Playing);
}

TEST_F(TimelineUtilsTest, EnablingFollowsTheChannelSwitches) {
    // The channel starts on, so this first switch turns effects off.
    SfxAudioSystem::Instance()->SwitchAudioAvailability();
    // Fetching the music channel now brings its missing-configuration error into the count below
    // instead of into a later step.
    MusicAudioSystem::Instance();
    // Made without a settings registry: each channel says so and starts on.
    ExpectErrors(2, "Config not found AudioSystemConfig");
    TimelineUtils::SwitchEnablingLikeSfx(director, true);
    EXPECT_TRUE(AudioSilent()) << "effects off";
    // Effects are off at this point, so hearing the tracks again proves that this variant follows
    // the music channel.
    TimelineUtils::SwitchEnablingLikeAudio(director, true);
    EXPECT_TRUE(AudioPlaying()) << "music is still on";
    MusicAudioSystem::Instance()->SwitchAudioAvailability();
    TimelineUtils::SwitchEnablingLikeAudio(director, true);
    EXPECT_TRUE(AudioSilent()) << "music off";
    SfxAudioSystem::Instance()->SwitchAudioAvailability();
    TimelineUtils::SwitchEnablingLikeSfx(director, true);
    EXPECT_TRUE(AudioPlaying()) << "effects back on";
}

TEST_F(TimelineUtilsTest, MissingDirectorOrTimelineIsReported) {
    TimelineUtils::SwitchMuting(nullptr, true, true);
    ExpectErrors(1, "no director");
    director->SetPlayableAsset(nullptr);
    // Creating the channel first keeps its own configuration error apart from the missing-timeline
    // error checked afterwards.
    SfxAudioSystem::Instance();
    ExpectErrors(1, "Config not found AudioSystemConfig");
    TimelineUtils::SwitchEnablingLikeSfx(director, true);
    ExpectErrors(1, "has no timeline");
}

}  // namespace
}  // namespace helperstest
