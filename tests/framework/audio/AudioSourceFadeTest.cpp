/*
 * Checks how a playing source comes to a stop: softly over several frames, inside the call, or cut
 * short by something else. The tests play a unit on the sound effect channel, call Stop, and step
 * frames while they read the volume, the stopping state and the stop callback. A soft stop takes
 * StopFactor times the starting volume away in each frame. However it ends, the source drops its
 * unit, gets its starting volume back and runs the callback once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/content/AssetDatabase.h"
#include "tests/framework/audio/AudioFixture.h"

namespace audiotest {
namespace {

class AudioSourceFadeTest : public AudioFixture {
protected:
    AudioSystemUnit* Looping(float volume, float stopFactor, bool isSaveStop = true) {
        // Looping keeps the one-second clip from ending by itself, so the end a test sees comes
        // from Stop.
        return Unit("Loop", 1, [&](AudioSystemUnit& unit) {
            unit.IsLoop = true;
            unit.Volume = volume;
            unit.StopFactor = stopFactor;
            unit.IsSaveStop = isSaveStop;
        });
    }
    // Frames until the source has stopped, at most 100.
    int FramesUntilStopped(const AudioSystemAudioSource& source) {
        int frames = 0;
        // A fade that never ends leaves the loop at 101, a count no case expects, so the test
        // fails instead of hanging.
        while (source.IsStopping() && frames <= 100) {
            Frame();
            ++frames;
        }
        return frames;
    }
};

struct FadeCase {
    float factor;
    int frames;
};

// Computed from the starting volume each frame, and ended on the frame where the removed share
// reaches 1: plain repeated subtraction in floats would take 6 frames at 0.2 and 26 at 0.04.
TEST_F(AudioSourceFadeTest, AFadeTakesExactlyTheFramesItsFactorPromisesAndRestoresTheVolume) {
    // The count is 1 / factor rounded up: at 0.3 three frames remove 0.9 and a fourth is needed,
    // and any factor of 1 or more ends in one frame.
    for (const FadeCase c : {FadeCase{0.2f, 5}, FadeCase{0.1f, 10}, FadeCase{0.04f, 25}, FadeCase{0.3f, 4}, FadeCase{0.5f, 2},
                             FadeCase{1.0f, 1}, FadeCase{2.0f, 1}}) {
        AudioSystemAudioSource* source = Sfx().Play(Looping(0.5f, c.factor));
        ASSERT_NE(source, nullptr);
        int stopped = 0;
        source->SetOnStopped([&stopped] { ++stopped; });
        Sfx().Stop(source);
        EXPECT_TRUE(source->IsStopping()) << c.factor;
        EXPECT_EQ(FramesUntilStopped(*source), c.frames) << "factor " << c.factor;
        EXPECT_FALSE(source->IsPlaying()) << c.factor;
        EXPECT_FLOAT_EQ(source->AudioSource()->Volume(), 0.5f) << "the starting volume is back";
        EXPECT_EQ(source->CurrentUnit(), nullptr);
        EXPECT_EQ(stopped, 1) << c.factor;
        EXPECT_TRUE(source->IsFree());
    }
}

TEST_F(AudioSourceFadeTest, EachFrameRemovesTheFactorOfTheStartingVolumeExceptWhilePaused) {
    AudioSystemAudioSource* source = Sfx().Play(Looping(0.5f, 0.2f));
    source->Stop();
    // A fifth of 0.5 is 0.1 per frame, giving 0.4 and 0.3 before the pause and 0.2 and 0.1 after
    // it. Had the three paused frames counted, they would have ended the fade.
    std::vector<float> volumes;
    for (int i = 0; i < 2; ++i) {
        Frame();
        volumes.push_back(source->AudioSource()->Volume());
    }
    Sfx().PauseAll();
    Frames(3);
    EXPECT_FLOAT_EQ(source->AudioSource()->Volume(), 0.3f) << "a paused fade holds";
    Sfx().ResumeAll();
    for (int i = 0; i < 2; ++i) {
        Frame();
        volumes.push_back(source->AudioSource()->Volume());
    }
    const std::vector<float> expected{0.4f, 0.3f, 0.2f, 0.1f};
    ASSERT_EQ(volumes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(volumes[i], expected[i], 1e-6) << i;
    Frame();
    EXPECT_FALSE(source->IsStopping());
}

TEST_F(AudioSourceFadeTest, AUnitWithoutASoftStopIsCutInsideTheCall) {
    AudioSystemAudioSource* source = Sfx().Play(Looping(0.7f, 0.2f, false));
    int stopped = 0;
    source->SetOnStopped([&stopped] { ++stopped; });
    source->Stop();
    // No frame has run since Stop, so both the cut and the callback happened within the call.
    EXPECT_FALSE(source->IsStopping());
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(stopped, 1);
    source->Stop();
    EXPECT_EQ(stopped, 1) << "a source without a unit has nothing to stop";
}

// A soft stop that removes nothing per frame would keep its source busy for good.
TEST_F(AudioSourceFadeTest, ASoftStopWithAFactorNotAbove0IsReportedAtLoadAndCuts) {
    Write("Assets/Audio/Stuck.asset", {{"class", "AudioSystemUnit"}, {"fields", {{"StopFactor", 0}}}});
    // The asset is written while the game runs, so the database has to look at the folder again
    // before it can load it.
    runtime->Service<engine::AssetDatabase>().Refresh();
    auto* loaded = dynamic_cast<AudioSystemUnit*>(runtime->Service<engine::AssetDatabase>().LoadProjectPath("Assets/Audio/Stuck.asset"));
    ASSERT_NE(loaded, nullptr);
    ExpectErrors(1, "AudioSystemUnit 'Stuck': field 'StopFactor': 0 is not above 0");
    // The asset lists no clips, so one is added by hand to have something to play.
    loaded->Clips = {engine::AudioClip::Create("Stuck", 5000, 1, 1000)};
    AudioSystemAudioSource* source = Sfx().Play(loaded);
    source->Stop();
    EXPECT_FALSE(source->IsStopping());
    EXPECT_TRUE(source->IsFree());

    // A unit made in code does not pass the check at load, so Stop itself must refuse the factor.
    // No second error is claimed because none is logged.
    AudioSystemAudioSource* negative = Sfx().Play(Looping(0.5f, -0.2f));
    negative->Stop();
    EXPECT_FALSE(negative->IsStopping()) << "made in code: cut as well";
}

TEST_F(AudioSourceFadeTest, AFadeEndsAtOnceWhenItsSourceIsDeactivatedOrPlayedAgain) {
    AudioSystemAudioSource* source = Sfx().Play(Looping(0.5f, 0.1f));
    int stopped = 0;
    source->SetOnStopped([&stopped] { ++stopped; });
    source->Stop();
    Frame();
    // One frame has brought the volume down to 0.45. Deactivation completes the stop without
    // another frame.
    source->GetGameObject()->SetActive(false);
    EXPECT_FALSE(source->IsStopping());
    EXPECT_EQ(stopped, 1);
    EXPECT_FLOAT_EQ(source->AudioSource()->Volume(), 0.5f);
    source->GetGameObject()->SetActive(true);

    AudioSystemUnit* next = Unit("Next");
    source->Play(Looping(0.5f, 0.1f));
    source->SetOnStopped([&stopped] { ++stopped; });
    source->Stop();
    Frame();
    source->Play(next);
    EXPECT_EQ(stopped, 2) << "the old stop finished first";
    EXPECT_FALSE(source->IsStopping());
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->CurrentUnit(), next);
    // The old fade needed nine more frames, so twelve would have shown it still at work. They take
    // 0.24 s, well inside the one-second clip of the new unit.
    Frames(12);
    EXPECT_TRUE(source->IsPlaying()) << "the old fade is gone";
}

}  // namespace
}  // namespace audiotest
