/*
 * Checks how an AudioClip gets its samples, either from a WAV file named by a clip asset or as
 * silence made in code. The tests write the sound and the asset that names it, call
 * InstallContent() and then load the asset through the AssetDatabase. A file that can't be used
 * leaves a clip object that isn't loaded, and the tests follow it into an AudioSource to show that
 * no call reaches the back end.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudio.h"
#include "engine/audio/WavReader.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using namespace engine;

class AudioClipTest : public RuntimeFixture {
protected:
    // A clip asset at Assets/Audio/<name>.asset naming `file`.
    void ClipAsset(const std::string& name, const std::string& file) {
        WriteContent("Assets/Audio/" + name + ".asset", {{"class", "AudioClip"}, {"fields", {{"file", file}}}});
    }
    AudioClip* Load(const std::string& name) {
        // Null when nothing loads or the asset is of another class, so the callers assert on the
        // result before using it.
        return dynamic_cast<AudioClip*>(runtime.Service<AssetDatabase>().LoadProjectPath("Assets/Audio/" + name + ".asset"));
    }
    static std::string Tone(int frames, int channels = 1, int frequency = 8000) {
        AudioSamples samples;
        samples.frequency = frequency;
        samples.channels = channels;
        // One value per frame and channel: 4000 frames in stereo make 8000 values. Their level
        // doesn't matter to these tests, which look at counts and times.
        samples.data.assign(static_cast<std::size_t>(frames * channels), 1000);
        return WriteWav(samples);
    }
};

TEST_F(AudioClipTest, AClipReadsItsWavFileWhenItLoads) {
    WriteText("Assets/Audio/Hit.wav", Tone(4000, 2));
    ClipAsset("Hit", "Assets/Audio/Hit.wav");
    InstallContent();
    AudioClip* clip = Load("Hit");
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->IsLoaded());
    // 4000 frames at 8000 Hz last 0.5 s. The second channel doubles the stored values to 8000 but
    // not the frames or the length.
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_EQ(clip->Samples(), 4000);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frequency(), 8000);
    EXPECT_EQ(clip->Info().name, "Assets/Audio/Hit.wav");
    ASSERT_NE(clip->Info().samples, nullptr);
    EXPECT_EQ(clip->Info().samples->data.size(), 8000u);
}

struct UnreadableCase {
    const char* name;
    const char* file;
    const char* bytes;  // written at `file` unless null
    const char* error;
};

TEST_F(AudioClipTest, AClipThatCannotBeReadIsOneErrorLineAndPlaysNothing) {
    // The cases cover a path with no file behind it, a file that isn't a WAV, and a path that
    // leads out of the project. The last is refused for its path, so no file is written for it.
    const UnreadableCase cases[] = {
        {"Missing", "Assets/Audio/Missing.wav", nullptr, "AudioClip 'Missing': the file Assets/Audio/Missing.wav can't be read"},
        {"Garbage", "Assets/Audio/Garbage.wav", "not a sound", "AudioClip 'Garbage': the file Assets/Audio/Garbage.wav is not a WAV file we can play (not a RIFF WAVE file)"},
        {"Outside", "../secret.wav", nullptr, "Refused AudioClip 'Outside' file '../secret.wav'"},
    };
    for (const UnreadableCase& c : cases) {
        if (c.bytes != nullptr) WriteText(c.file, c.bytes);
        ClipAsset(c.name, c.file);
    }
    InstallContent();
    for (const UnreadableCase& c : cases) {
        AudioClip* clip = Load(c.name);
        ASSERT_NE(clip, nullptr) << c.name << ": the asset itself still loads";
        // The error is expected right after the load, before the source plays, so playing an
        // unloaded clip has to add no call and is not what logs this line.
        ExpectErrors(1, c.error);
        EXPECT_FALSE(clip->IsLoaded()) << c.name;
        EXPECT_EQ(clip->Length(), 0) << c.name;

        GameObject* object = GameObject::Create(c.name);
        auto* source = object->AddComponent<AudioSource>();
        source->SetClip(clip);
        source->Play();
        EXPECT_FALSE(source->IsPlaying()) << c.name;
        EXPECT_TRUE(HeadlessAudio::Active()->Calls().empty()) << c.name << ": nothing reaches the back end";
    }
    Frame();
}

TEST_F(AudioClipTest, ClipsMadeInCodeHoldSilenceOfTheirLength) {
    // 22050 frames at 44100 Hz are 0.5 s. A clip made this way has no file, so its info carries
    // the given name instead of a path.
    AudioClip* clip = AudioClip::Create("Beep", 22050, 1, 44100);
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_EQ(clip->Info().name, "Beep");
    // A negative frame count, zero channels and zero frequency each give null and one error, three
    // in all.
    EXPECT_EQ(AudioClip::Create("Bad", -1, 1, 44100), nullptr);
    EXPECT_EQ(AudioClip::Create("Bad", 1, 0, 44100), nullptr);
    EXPECT_EQ(AudioClip::Create("Bad", 1, 1, 0), nullptr);
    ExpectErrors(3, "AudioClip.Create 'Bad'");
}

}  // namespace
