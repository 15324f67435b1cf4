/*
 * Runs the SDL back end against a real device loop instead of simulated frames. The fixture opens
 * it on the dummy driver, the tests play clips made in code, and since playback follows the wall
 * clock they poll until a voice ends. Just one device can be open at a time, so the fixture owns
 * it for the length of a test.
 */
#include "engine/audio/SdlMixerAudio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using namespace engine;

// The desktop back end on SDL's "dummy" driver, which plays into nothing in real time: the same
// code as with a sound card, on machines that have none.
class SdlMixerAudioTest : public RuntimeFixture {
protected:
    // Open gives null when it fails, so the tests assert on `audio` before using it.
    SdlMixerAudioTest() : audio(SdlMixerAudio::Open("dummy")) {}

    // Real time passes until the voice has stopped playing, at most `limit`.
    static bool EndsWithin(AudioBackend& backend, VoiceId voice, std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            if (!backend.IsPlaying(voice)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Asked once more, because the voice may have ended during the last sleep.
        return !backend.IsPlaying(voice);
    }

    std::unique_ptr<SdlMixerAudio> audio;
};

TEST_F(SdlMixerAudioTest, VoicesPlayPauseResumeStopAndEndOnTheDevice) {
    ASSERT_NE(audio, nullptr);
    EXPECT_GT(audio->DeviceFrequency(), 0);
    EXPECT_GT(audio->DeviceChannels(), 0);
    // 5 s long and looped, so it outlasts the wait for the short clip below.
    AudioClip* longClip = AudioClip::Create("Long", 44100 * 5, 1, 44100);
    AudioClip* shortClip = AudioClip::Create("Short", 2205, 2, 22050);  // 0.1 s

    const VoiceId music = audio->Play(longClip->Info(), {.volume = 0.5f, .pitch = 1, .loop = true});
    ASSERT_NE(music, 0u);
    EXPECT_TRUE(audio->IsPlaying(music));
    audio->Change(music, {.volume = 0.2f, .pitch = 1, .loop = true});
    audio->Pause(music);
    EXPECT_FALSE(audio->IsPlaying(music));
    audio->Resume(music);
    EXPECT_TRUE(audio->IsPlaying(music));

    // 0.1 s at pitch 2 takes about 0.05 s. The limit of 2 s is there for slow machines and isn't
    // normally reached.
    const VoiceId hit = audio->Play(shortClip->Info(), {.volume = 1, .pitch = 2, .loop = false});
    ASSERT_NE(hit, 0u);
    EXPECT_TRUE(EndsWithin(*audio, hit, std::chrono::milliseconds(2000))) << "a clip that does not loop ends by itself";
    EXPECT_TRUE(audio->IsPlaying(music)) << "the looping voice plays on";

    audio->Stop(music);
    EXPECT_FALSE(audio->IsPlaying(music));
    audio->Resume(music);
    EXPECT_FALSE(audio->IsPlaying(music)) << "a stopped voice stays stopped";
}

TEST_F(SdlMixerAudioTest, ChannelsAreAddedWhenEveryOneIsBusyAndOnlyOneDeviceOpens) {
    ASSERT_NE(audio, nullptr);
    // The fixture's device is still open, so a second Open has to fail with an error and leave the
    // first one working, as the rest of the test shows.
    EXPECT_EQ(SdlMixerAudio::Open("dummy"), nullptr);
    ExpectErrors(1, "already open");
    AudioClip* clip = AudioClip::Create("Hum", 44100, 1, 44100);
    const int first = audio->ChannelCount();
    std::vector<VoiceId> voices;
    // Three voices more than there are channels. They loop, so none ends and frees its channel,
    // and the count has to grow. Each voice has its own pitch, from 1 upwards in steps of 0.01.
    for (int i = 0; i < first + 3; ++i) voices.push_back(audio->Play(clip->Info(), {.volume = 1, .pitch = 1 + 0.01f * i, .loop = true}));
    EXPECT_GT(audio->ChannelCount(), first);
    for (const VoiceId voice : voices) EXPECT_TRUE(audio->IsPlaying(voice));
}

// Uses a Runtime of its own instead of the fixture, which would already have opened a device. The
// sink is added before Open so that it catches the error.
TEST(SdlMixerAudioOpenTest, AnUnknownDriverIsOneErrorLine) {
    engine::Runtime runtime;
    auto capture = std::make_shared<LogCapture>();
    runtime.GetLog().AddSink(capture);
    EXPECT_EQ(SdlMixerAudio::Open("no-such-driver"), nullptr);
    EXPECT_EQ(capture->Count(LogLevel::Error, "SDL audio could not start with the driver 'no-such-driver'"), 1);
}

}  // namespace
