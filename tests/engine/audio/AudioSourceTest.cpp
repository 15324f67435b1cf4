/*
 * Checks AudioSource as game code uses it, on top of the headless back end. The source holds clip,
 * volume, pitch and loop; Play turns them into a back-end voice, and later setters, fades and
 * mixer gains are expected to show up in that voice's settings. The tests therefore compare the
 * source's own values with what Voice() finds in the back end. The last two tests cover
 * AudioMixer, whose group gain multiplies the source's volume.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/core/GameObject.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using namespace engine;

class AudioSourceTest : public RuntimeFixture {
protected:
    AudioSourceTest() {
        clip = AudioClip::Create("Step", 8000, 1, 16000);  // half a second
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->SetClip(clip);
    }
    // Looked up anew on every call, because Play gives the source a new voice id. It is null once
    // the voice has ended or been stopped, so tests check it before reading from it.
    const HeadlessAudio::Voice* Voice() const { return HeadlessAudio::Active()->Find(source->Voice()); }

    AudioClip* clip = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlayPauseUnPauseAndStopFollowTheVoice) {
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    ASSERT_TRUE(source->IsPlaying());
    ASSERT_NE(Voice(), nullptr);
    EXPECT_EQ(Voice()->clip.name, "Step");

    Frame(0.1);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying()) << "a paused source is not playing";
    // The pause lasts 1 s, longer than the 0.5 s clip, so a voice that ran on while paused would
    // be over by now.
    Frame(1.0);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(Voice()->position, 0.1, 1e-9) << "the pause kept its place";

    const VoiceId first = source->Voice();
    source->Play();
    EXPECT_NE(source->Voice(), first) << "Play starts over with a new voice";
    EXPECT_EQ(HeadlessAudio::Active()->Find(first), nullptr) << "the old voice was stopped";

    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    source->UnPause();
    EXPECT_FALSE(source->IsPlaying()) << "nothing to resume after Stop";
}

TEST_F(AudioSourceTest, ANonLoopingClipEndsOnRealTimeAtItsPitchAndALoopingOneGoesOn) {
    runtime.GetTime().SetTimeScale(0);  // the game's time scale does not reach sounds
    source->SetPitch(2);
    source->Play();
    // At pitch 2 the voice is 0.4 s into the clip after 0.2 s, and 0.26 s would take it to 0.52 s,
    // past the end at 0.5 s.
    Frame(0.2);
    EXPECT_TRUE(source->IsPlaying());
    Frame(0.06);
    EXPECT_FALSE(source->IsPlaying()) << "half a second at pitch 2 is over after 0.25 s";

    source->SetPitch(1);
    source->SetLoop(true);
    source->Play();
    // 1.3 s of a 0.5 s clip are two full rounds and 0.3 s of the third.
    Frame(1.3);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(Voice()->loops, 2);
}

TEST_F(AudioSourceTest, ValuesAreKeptInRangeAndChangesReachThePlayingVoice) {
    source->SetVolume(1.5f);
    EXPECT_EQ(source->Volume(), 1);
    source->SetVolume(-1);
    EXPECT_EQ(source->Volume(), 0);
    source->SetSpatialBlend(3);
    EXPECT_EQ(source->SpatialBlend(), 1);

    source->SetVolume(0.5f);
    source->Play();
    // Set while the voice plays, these three must reach it without another Play.
    source->SetVolume(0.25f);
    source->SetPitch(1.5f);
    source->SetLoop(true);
    ASSERT_NE(Voice(), nullptr);
    EXPECT_FLOAT_EQ(Voice()->settings.volume, 0.25f);
    EXPECT_FLOAT_EQ(Voice()->settings.pitch, 1.5f);
    EXPECT_TRUE(Voice()->settings.loop);

    // Values that aren't finite are refused instead of clamped: one error for each setter, and the
    // source keeps the volume and pitch it had.
    source->SetVolume(std::numeric_limits<float>::quiet_NaN());
    source->SetPitch(std::numeric_limits<float>::infinity());
    ExpectErrors(2, "AudioSource on 'Speaker'");
    EXPECT_FLOAT_EQ(source->Volume(), 0.25f);
    EXPECT_FLOAT_EQ(source->Pitch(), 1.5f);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheSourceStopsItAndAMissingClipPlaysNothing) {
    source->Play();
    // Disabling stops the voice, and Play does nothing until the source is enabled again.
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_FALSE(source->IsPlaying()) << "a disabled source plays nothing";

    source->SetEnabled(true);
    source->Play();
    // The id is taken before the object is destroyed, since the source can't be asked for it
    // afterwards.
    const VoiceId voice = source->Voice();
    Object::Destroy(source->GetGameObject());
    Frame();
    EXPECT_EQ(HeadlessAudio::Active()->Find(voice), nullptr);

    auto* silent = GameObject::Create("Silent")->AddComponent<AudioSource>();
    silent->Play();
    EXPECT_FALSE(silent->IsPlaying());
}

TEST_F(AudioSourceTest, AFadeTweensTheVolumeAndDiesWithTheSource) {
    source->SetLoop(true);
    source->Play();
    source->DOFade(0, 1).SetEase(Ease::Linear);
    // The fade runs from 1 to 0 in 1 s, so about half of it is done here. The tolerance of 0.03
    // leaves room for a frame more or less; the next 30 frames go past the end, where the volume
    // must be exactly 0.
    Frames(25);
    EXPECT_NEAR(source->Volume(), 0.5f, 0.03f);
    ASSERT_NE(Voice(), nullptr);
    EXPECT_NEAR(Voice()->settings.volume, source->Volume(), 1e-6);
    Frames(30);
    EXPECT_EQ(source->Volume(), 0);

    auto* other = GameObject::Create("Other")->AddComponent<AudioSource>();
    other->DOFade(0, 1);
    Object::Destroy(other->GetGameObject());
    Frames(3);  // the tween's setter never reaches the destroyed source
}

TEST_F(AudioSourceTest, AMixerGroupsGainScalesItsSourcesAtOnce) {
    auto* mixer = CurrentObjects().Create<AudioMixer>();
    mixer->SetName("Sfx");
    // The first list names groups, the second maps parameter names to the group whose volume they
    // set. "Master" exists without being listed, and the others hang below it.
    mixer->SetGroups({"Additional", "Voices"}, {{"Master", "Master"}, {"VoicesVolume", "Voices"}});
    const auto additional = mixer->FindMatchingGroups("Additional");
    ASSERT_EQ(additional.size(), 1u);
    EXPECT_EQ(additional[0]->Path(), "Master/Additional");
    EXPECT_EQ(additional[0]->audioMixer(), mixer);
    // The search goes by path, so "Master" matches the root and the two groups whose paths start
    // with it, three in all.
    EXPECT_EQ(mixer->FindMatchingGroups("Master").size(), 3u);
    EXPECT_TRUE(mixer->FindMatchingGroups("Music").empty());

    source->SetOutputAudioMixerGroup(additional[0]);
    source->SetVolume(0.5f);
    source->Play();
    // -6.0206 dB is a factor of 10^(-6.0206 / 20) = 0.5. Master's gain applies to the group below
    // it, so the source's 0.5 becomes 0.25 in the voice, with no new Play.
    ASSERT_TRUE(mixer->SetFloat("Master", -6.0206f));
    EXPECT_NEAR(Voice()->settings.volume, 0.25f, 1e-4);
    ASSERT_TRUE(mixer->SetFloat("Master", -80));
    EXPECT_EQ(Voice()->settings.volume, 0) << "-80 dB is silence";
    ASSERT_TRUE(mixer->SetFloat("VoicesVolume", -80));
    ASSERT_TRUE(mixer->SetFloat("Master", 0));
    EXPECT_FLOAT_EQ(Voice()->settings.volume, 0.5f) << "another group's volume does not reach it";

    float value = 1;
    ASSERT_TRUE(mixer->GetFloat("Master", value));
    EXPECT_EQ(value, 0);
    // A finite value below the range is accepted and clamped to MinVolume, while NaN further down
    // is refused and logged.
    EXPECT_TRUE(mixer->SetFloat("Master", -500));
    ASSERT_TRUE(mixer->GetFloat("Master", value));
    EXPECT_EQ(value, AudioMixerGroup::MinVolume);
    // An unknown parameter only returns false. The single error expected at the end comes from
    // NaN, so these two calls must log nothing.
    EXPECT_FALSE(mixer->SetFloat("Unknown", 0));
    EXPECT_FALSE(mixer->GetFloat("Unknown", value));
    EXPECT_FALSE(mixer->SetFloat("Master", std::numeric_limits<float>::quiet_NaN()));
    ExpectErrors(1, "AudioMixer 'Sfx': SetFloat('Master', NaN) is refused");
}

TEST_F(AudioSourceTest, AMixerReportsGroupsAndParametersItCannotMake) {
    auto* mixer = CurrentObjects().Create<AudioMixer>();
    mixer->SetName("Music");
    // Four errors: "Master" exists already, the second "Fx" is a duplicate, the empty name is no
    // name, and "Lost" points to a group that doesn't exist. The first "Fx" is still made, but
    // "Lost" is not, so setting it fails.
    mixer->SetGroups({"Master", "Fx", "Fx", ""}, {{"Lost", "Nowhere"}});
    EXPECT_EQ(mixer->FindMatchingGroups("Fx").size(), 1u);
    ExpectErrors(4, "AudioMixer 'Music'");
    EXPECT_FALSE(mixer->SetFloat("Lost", 0));
}

}  // namespace
