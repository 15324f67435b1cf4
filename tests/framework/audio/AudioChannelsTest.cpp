/*
 * Tests the effects channel and the music channel from the player's switch down to the voices of a
 * headless audio device. A play request goes from the channel to its pool, which picks a free
 * source or adds one, and the source then plays a clip of the requested unit. The channels differ
 * while switched off: effects drop a request, whereas music keeps it and starts it when switched
 * on again. Frames are run to let clips end and pitches sink, and Restart shows what a new run
 * takes from the save and the settings.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "framework/audio/MusicSoundButton.h"
#include "framework/audio/SfxSoundButton.h"
#include "tests/framework/audio/AudioFixture.h"
#include "tests/support/ConfigureFields.h"

namespace audiotest {
namespace {

float MasterOf(AudioSystemPool& pool) {
    // Starts at a value that neither state uses, 0 for on and -80 for off, so a failed read cannot
    // pass for one of them.
    float value = 1;
    EXPECT_TRUE(pool.Mixer() != nullptr && pool.Mixer()->GetFloat("Master", value));
    return value;
}

class AudioChannelsTest : public AudioFixture {};

// Each channel on its own: its switch is saved under its key and is what the next run starts with.
TEST_F(AudioChannelsTest, EachChannelsSwitchPersistsAcrossRuns) {
    EXPECT_TRUE(Sfx().IsAudioEnabled());
    EXPECT_TRUE(Music().IsAudioEnabled());
    // The choice is saved under these texts, and changing one would lose what players have already
    // stored. Note that the music key does not say music.
    EXPECT_EQ(Sfx().StorageEnablingKey(), "is_sfx_enabled");
    EXPECT_EQ(Music().StorageEnablingKey(), "is_audio_enabled");
    EXPECT_FALSE(runtime->Save().KeyExists("is_sfx_enabled")) << "nothing is saved before the player switches";

    Sfx().SwitchAudioAvailability();
    EXPECT_FALSE(Sfx().IsAudioEnabled());
    EXPECT_EQ(MasterOf(Sfx().Pool()), -80);
    Restart();
    EXPECT_FALSE(Sfx().IsAudioEnabled()) << "effects stay off";
    EXPECT_EQ(MasterOf(Sfx().Pool()), -80) << "and their mixer starts silent";
    EXPECT_TRUE(Music().IsAudioEnabled()) << "music has its own switch";
    EXPECT_EQ(MasterOf(Music().Pool()), 0);

    Music().SwitchAudioAvailability();
    Sfx().SwitchAudioAvailability();
    Restart();
    EXPECT_TRUE(Sfx().IsAudioEnabled());
    EXPECT_FALSE(Music().IsAudioEnabled());
    // The second argument is the fallback, so false can only have come from the save.
    EXPECT_EQ(runtime->Save().Load("is_audio_enabled", true), false);
}

TEST_F(AudioChannelsTest, AnAbsentOrUnreadableSwitchMeansTheConfigsDefault) {
    // The settings take effect at start-up, so a restart has to follow the write.
    WriteConfig("Music", false);
    Restart();
    EXPECT_FALSE(Music().IsAudioEnabled()) << "never switched: the settings' default";
    EXPECT_EQ(MasterOf(Music().Pool()), -80);
    EXPECT_TRUE(Sfx().IsAudioEnabled());

    // Text where a true or false belongs counts as unreadable: the default applies, and one error
    // line names the key.
    runtime->Save().Save("is_sfx_enabled", std::string("yes"));  // an edited save file
    Restart();
    EXPECT_TRUE(Sfx().IsAudioEnabled());
    ExpectErrors(1, "is_sfx_enabled");
}

TEST_F(AudioChannelsTest, WithEffectsOffNothingPlaysAndNothingWaits) {
    AudioSystemUnit* hit = Unit("Hit");
    Sfx().SwitchAudioAvailability();
    // A null source is the normal answer while the channel is off, so callers have to expect it.
    EXPECT_EQ(Sfx().Play(hit), nullptr);
    Sfx().SwitchAudioAvailability();
    EXPECT_TRUE(Headless().Voices().empty()) << "switching on plays nothing that was asked for while off";
    EXPECT_EQ(Sfx().Play(nullptr), nullptr);
    // A unit without clips gets no source even though the channel is on.
    AudioSystemUnit* silent = Unit("Silent", 1, [](AudioSystemUnit& unit) { unit.Clips.clear(); });
    EXPECT_EQ(Sfx().Play(silent), nullptr);
    AudioSystemAudioSource* source = Sfx().Play(hit);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->CurrentUnit(), hit);
}

TEST_F(AudioChannelsTest, MusicAskedForWhileOffWaitsOnceAndStartsWhenSwitchedOn) {
    AudioSystemUnit* menu = Unit("Menu", 10, [](AudioSystemUnit& unit) { unit.IsLoop = true; });
    AudioSystemUnit* shop = Unit("Shop", 10);
    AudioSystemUnit* level = Unit("Level", 10);
    Music().SwitchAudioAvailability();
    // Every return to the menu asks for its music again.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Music().Play(menu), nullptr);
    Music().Play(shop);
    Music().Play(level);
    // Stop also takes a unit off the waiting list. Five requests for three units were made, menu
    // being asked for three times, so two are left.
    Music().Stop(shop);
    ASSERT_EQ(Music().DelayedUnits().size(), 2u);
    EXPECT_TRUE(Headless().Voices().empty());

    Music().SwitchAudioAvailability();
    const auto& voices = Headless().Voices();
    ASSERT_EQ(voices.size(), 2u) << "each waiting unit starts once, a stopped one not at all";
    // Waiting units start in the order in which they were first asked for.
    EXPECT_EQ(voices[0].clip.name, "Menu");
    EXPECT_EQ(voices[1].clip.name, "Level");
    EXPECT_TRUE(Music().DelayedUnits().empty());
}

TEST_F(AudioChannelsTest, SwitchingMusicOffAndOnResumesWhereItStopped) {
    AudioSystemAudioSource* source = Music().Play(Unit("Menu", 10));
    ASSERT_NE(source, nullptr);
    Frames(10);
    Music().SwitchAudioAvailability();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    // A paused source is silent but not free; if it were handed out, the music could not resume on
    // it.
    EXPECT_FALSE(source->IsFree()) << "a paused source is not handed out";
    Frames(50);
    Music().SwitchAudioAvailability();
    EXPECT_TRUE(source->IsPlaying());
    ASSERT_NE(VoiceOf(source), nullptr);
    // Ten frames make 0.2 s, or 0.02 s a frame. Had the 50 paused frames counted, the position
    // would be 1.2 s.
    EXPECT_NEAR(VoiceOf(source)->position, 0.2, 1e-6) << "ten frames in, the pause not counted";
}

class RecordingSession final : public AudioSystemExternalImplementation {
public:
    // Writes into a vector that belongs to the test, because the object itself is moved into the
    // channel and the test keeps no pointer to it.
    explicit RecordingSession(std::vector<bool>& calls) : _calls(calls) {}
    void SwitchSessionActivity(bool isActive) override { _calls.push_back(isActive); }

private:
    std::vector<bool>& _calls;
};

TEST_F(AudioChannelsTest, PauseAllAndResumeAllWrapTheSessionAroundAnAd) {
    std::vector<bool> session;
    Sfx().SetImplementation(std::make_unique<RecordingSession>(session));
    AudioSystemAudioSource* source = Sfx().Play(Unit("Loop", 1, [](AudioSystemUnit& unit) { unit.IsLoop = true; }));
    Sfx().PauseAll();
    EXPECT_FALSE(source->IsPlaying());
    Frames(5);
    Sfx().ResumeAll();
    EXPECT_TRUE(source->IsPlaying());
    // Pausing gives up the session with false, and resuming takes it back with true.
    EXPECT_EQ(session, (std::vector<bool>{false, true}));

    Sfx().SwitchAudioAvailability();
    Sfx().PauseAll();
    Sfx().ResumeAll();
    EXPECT_EQ(session.size(), 4u) << "the session is told also while the channel is off";
}

TEST_F(AudioChannelsTest, ThePoolIsRoutedToTheAdditionalGroupAndGrowsWhenEverySourceIsBusy) {
    AudioSystemPool& pool = Sfx().Pool();
    // The pool starts with two sources, so the third overlapping play below is the one that makes
    // it grow.
    ASSERT_EQ(pool.Sources().size(), 2u);
    ASSERT_NE(pool.MixerGroup(), nullptr);
    EXPECT_EQ(pool.MixerGroup()->Path(), "Master/Additional");
    for (const auto& source : pool.Sources()) EXPECT_EQ(source->AudioSource()->OutputAudioMixerGroup(), pool.MixerGroup());

    AudioSystemUnit* hit = Unit("Hit");
    AudioSystemAudioSource* first = Sfx().Play(hit);
    AudioSystemAudioSource* second = Sfx().Play(hit);
    AudioSystemAudioSource* third = Sfx().Play(hit);
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    ASSERT_EQ(pool.Sources().size(), 3u);
    // A source added later has to be routed as well, or it would play past the mixer and ignore
    // the switch.
    EXPECT_EQ(third->AudioSource()->OutputAudioMixerGroup(), pool.MixerGroup());

    // Sixty frames of 0.02 s are 1.2 s, enough for every clip to end.
    Frames(60);  // the one-second clips have ended
    EXPECT_EQ(Sfx().Play(hit), first) << "the oldest free source is used again";
    EXPECT_EQ(pool.Sources().size(), 3u);
}

TEST_F(AudioChannelsTest, OneOfSeveralClipsIsDrawnFromTheGlobalRandomPerPlay) {
    AudioSystemUnit* steps = Unit("Step0", 1, [](AudioSystemUnit& unit) {
        unit.Clips.push_back(engine::AudioClip::Create("Step1", 1000, 1, 1000));
        unit.Clips.push_back(engine::AudioClip::Create("Step2", 1000, 1, 1000));
    });
    // The draws are used as indexes into Clips, where Step0 comes first: 2 picks Step2, and 0
    // picks Step0.
    runtime->GetRandom().ScriptInts({2, 0});
    EXPECT_EQ(Sfx().Play(steps)->AudioSource()->Clip()->GetName(), "Step2");
    EXPECT_EQ(Sfx().Play(steps)->AudioSource()->Clip()->GetName(), "Step0");
    const std::uint64_t draws = runtime->GetRandom().DrawCount();
    Sfx().Play(Unit("Single"));
    EXPECT_EQ(runtime->GetRandom().DrawCount(), draws) << "a single clip needs no draw";
}

TEST_F(AudioChannelsTest, APitchRampClimbsPerPlayAndSinksBackOverScaledTime) {
    AudioSystemUnit* coin = Unit("Coin", 1, [](AudioSystemUnit& unit) {
        unit.HasPitch = true;
        unit.PitchStartValue = 1;
    });
    std::vector<float> pitches;
    for (int i = 0; i < 3; ++i) pitches.push_back(Sfx().Play(coin)->AudioSource()->Pitch());
    // Each play raises the pitch by 0.5 before it is used, so even the first play is above the
    // start value of 1.
    EXPECT_EQ(pitches, (std::vector<float>{1.5f, 2.0f, 2.5f}));
    ASSERT_EQ(Sfx().PitchUnits().size(), 1u);

    // Frames of 1/32 s keep the float steps exact, so 1.5 s is exactly 48 of them.
    Frames(47, 1.0 / 32);
    // The pitch sinks by 1 per second, which is 0.03125 a frame: 2.5 - 47 * 0.03125 = 1.03125.
    EXPECT_FLOAT_EQ(coin->PitchValue(), 1.03125f);
    EXPECT_EQ(Sfx().PitchUnits().size(), 1u);
    Frame(1.0 / 32);
    EXPECT_EQ(coin->PitchValue(), 1.0f) << "after 1.5 s without plays";
    // Back at its start value the unit leaves the list, so only units still sinking are updated.
    EXPECT_TRUE(Sfx().PitchUnits().empty());

    for (int i = 0; i < 10; ++i) Sfx().Play(coin);
    // Ten steps of 0.5 from 1 would reach 6, so the limit has to hold.
    EXPECT_EQ(coin->PitchValue(), 4.0f) << "kept at the maximum";
    EXPECT_EQ(Sfx().Play(Unit("Plain"))->AudioSource()->Pitch(), 1.0f) << "without a ramp";
}

TEST_F(AudioChannelsTest, AUnitWithAReplacementStopsThePlayingReplacedOne) {
    AudioSystemUnit* charge = Unit("Charge", 5);
    // Replace names the unit whose sound is cut off when this one starts; sounds of other units
    // play on.
    AudioSystemUnit* release = Unit("Release", 1, [&](AudioSystemUnit& unit) { unit.Replace = charge; });
    AudioSystemAudioSource* charging = Sfx().Play(charge);
    AudioSystemAudioSource* other = Sfx().Play(Unit("Other", 5));
    Sfx().Play(release);
    EXPECT_TRUE(charging->IsStopping());
    EXPECT_FALSE(other->IsStopping());
    // Stopping takes some frames. Only afterwards does the source forget its unit.
    Frames(5);
    EXPECT_FALSE(charging->IsPlaying());
    EXPECT_EQ(charging->CurrentUnit(), nullptr);

    Sfx().Stop(charge);  // no source plays it any more
    Sfx().Stop(static_cast<AudioSystemUnit*>(nullptr));
    EXPECT_TRUE(other->IsPlaying());
}

TEST_F(AudioChannelsTest, SoundButtonsPlayTheirSoundOnTheirChannel) {
    AudioSystemUnit* click = Unit("Click", 0.1f);
    const engine::ObjectId id = click->GetInstanceId();
    // The unit was made in code and is no file, so the field refers to it by the index and
    // generation of its object id and not by a project path.
    const json fields = {{"_clickSound", {{"handle", {id.index, id.generation}}}}};
    engine::GameObject* object = engine::GameObject::Create("Buttons");
    auto* sfxButton = object->AddComponent<SfxSoundButton>();
    auto* musicButton = object->AddComponent<MusicSoundButton>();
    testsupport::ConfigureFields(*sfxButton, fields);
    testsupport::ConfigureFields(*musicButton, fields);
    sfxButton->Click();
    EXPECT_EQ(Sfx().Pool().Sources()[0]->CurrentUnit(), click);
    // Both buttons have the same sound, so the channel follows from the button's class alone.
    // Music is checked before its own button is clicked, to show that the first click stayed on
    // the effects channel.
    EXPECT_EQ(Music().Pool().Sources()[0]->CurrentUnit(), nullptr);
    musicButton->Click();
    EXPECT_EQ(Music().Pool().Sources()[0]->CurrentUnit(), click);
}

TEST_F(AudioChannelsTest, ASoundWhoseClipCannotBeReadIsOneErrorLineAndTheGameGoesOn) {
    // Begins like a WAV file but has no fmt chunk, so it fails while being decoded and not for
    // being absent.
    std::ofstream(runtime->Options().contentDir / "Assets/Audio/Broken.wav") << "RIFF....WAVEjunk";
    Write("Assets/Audio/Broken.asset", {{"class", "AudioClip"}, {"fields", {{"file", "Assets/Audio/Broken.wav"}}}});
    Write("Assets/Audio/BrokenUnit.asset", {{"class", "AudioSystemUnit"}, {"fields", {{"Clips", {Ref("Assets/Audio/Broken.asset")}}}}});
    // The files were written after start-up, so the database has to look for them again before it
    // can load them.
    runtime->Service<engine::AssetDatabase>().Refresh();
    auto* unit = dynamic_cast<AudioSystemUnit*>(runtime->Service<engine::AssetDatabase>().LoadProjectPath("Assets/Audio/BrokenUnit.asset"));
    ASSERT_NE(unit, nullptr);
    // The one error comes from loading the clip; the play below adds no second one.
    ExpectErrors(1, "AudioClip 'Broken': the file Assets/Audio/Broken.wav is not a WAV file we can play (no fmt chunk)");
    AudioSystemAudioSource* source = Sfx().Play(unit);
    // The unit does have a clip, so a source is handed out, but it is not playing and is free
    // again at once.
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsFree());
    Frames(3);
    EXPECT_TRUE(Sfx().Play(Unit("Fine"))->IsPlaying());
}

TEST_F(AudioChannelsTest, WithoutSettingsAChannelSaysSoAndPlaysUnrouted) {
    // The scene now lists only the start-up steps and no audio settings, and the restart builds
    // the channels from it.
    Write("Assets/Scenes/Main.scene",
          {{"objects",
            {{{"name", "GameManager"},
              {"components", {{{"class", "GameManager"}, {"fields", {{"_initializeSettings", {Ref("Assets/Steps/Steps.asset")}}}}}}}}}}});
    Restart();
    // Without settings a channel counts as switched on.
    EXPECT_TRUE(Sfx().IsAudioEnabled());
    ExpectErrors(1, "Config not found AudioSystemConfig");
    EXPECT_EQ(Sfx().Pool().Mixer(), nullptr);
    AudioSystemAudioSource* source = Sfx().Play(Unit("Hit"));
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsPlaying());
    Sfx().SwitchAudioAvailability();  // no mixer to silence: nothing to report either
}

}  // namespace
}  // namespace audiotest
