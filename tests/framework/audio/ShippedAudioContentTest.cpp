/*
 * Loads a copy of the shipped content and checks that its audio data is wired up and can be
 * played. The fixture copies the files, installs them, loads the main scene and runs one frame,
 * after which the channel systems can be read. The test compares each pool with its mixer and
 * limit, then starts the listed units, looping ones as music and the others as effects.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/HeadlessAudio.h"
#include "engine/content/AssetDatabase.h"
#include "framework/audio/MusicAudioSystem.h"
#include "framework/audio/SfxAudioSystem.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/ShippedContent.h"

namespace audiotest {
namespace {

// The shipped main scene's channels and the shipped sounds, on a copy of the shipped content.
class ShippedAudioContentTest : public RuntimeFixture {
protected:
    ShippedAudioContentTest() {
        testsupport::CopyShippedContent(GAME_CONTENT_DIR, contentDir);
        InstallContent();
        runtime.Scenes().LoadScene(1);
        Frame();
    }
    AudioSystemUnit* Unit(const std::string& name) {
        // Gives null when the asset is of another class, so the caller has to assert before using
        // it.
        return dynamic_cast<AudioSystemUnit*>(runtime.Service<engine::AssetDatabase>().LoadProjectPath("Assets/Audio/Units/" + name + ".asset"));
    }
};

TEST_F(ShippedAudioContentTest, BothChannelsAreRoutedToTheirMixersAndEveryShippedSoundPlays) {
    for (AudioSystemPool* pool : {&MusicAudioSystem::Instance()->Pool(), &SfxAudioSystem::Instance()->Pool()}) {
        ASSERT_NE(pool->Mixer(), nullptr);
        ASSERT_NE(pool->MixerGroup(), nullptr);
        EXPECT_EQ(pool->MixerGroup()->Path(), "Master/Additional");
        // The pool is already filled to its limit before anything has been played.
        EXPECT_EQ(static_cast<int>(pool->Sources().size()), pool->SourcesLimit());
    }
    // With one shared mixer, a volume set on it would reach both channels.
    EXPECT_NE(MusicAudioSystem::Instance()->Pool().Mixer(), SfxAudioSystem::Instance()->Pool().Mixer());

    struct Shipped {
        const char* unit;
        const char* clip;
        float seconds;
    };
    // Unit and clip names may differ, as UiClick and ButtonClick do. Lengths are compared to
    // within 0.0001 s, so replacing a clip with one of another length needs its row changed here.
    for (const Shipped& sound : {Shipped{"UiClick", "ButtonClick", 0.05f}, Shipped{"Hit", "Hit", 0.15f}, Shipped{"Throw", "Whoosh", 0.3f},
                                 Shipped{"Reward", "Reward", 0.39f}, Shipped{"MenuMusic", "MenuMusic", 4.0f}}) {
        AudioSystemUnit* unit = Unit(sound.unit);
        ASSERT_NE(unit, nullptr) << sound.unit;
        ASSERT_EQ(unit->Clips.size(), 1u) << sound.unit;
        engine::AudioClip* clip = unit->Clips[0].Get();
        ASSERT_NE(clip, nullptr) << sound.unit;
        EXPECT_TRUE(clip->IsLoaded()) << sound.clip;
        EXPECT_NEAR(clip->Length(), sound.seconds, 1e-4) << sound.clip;
        EXPECT_EQ(clip->File(), std::string("Assets/Audio/Clips/") + sound.clip + ".wav");
        AudioSystemAudioSource* source = unit->IsLoop ? MusicAudioSystem::Instance()->Play(unit) : SfxAudioSystem::Instance()->Play(unit);
        ASSERT_NE(source, nullptr) << sound.unit;
        EXPECT_TRUE(source->IsPlaying()) << sound.unit;
    }
}

}  // namespace
}  // namespace audiotest
