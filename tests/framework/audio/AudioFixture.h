/*
 * Builds a small game on disk and runs it on a clock that the test moves by hand. The constructor
 * writes the content once and then calls Start, which Restart calls again for a new clock and
 * runtime over the same two folders. Assets refer to each other by guids hashed from their project
 * paths, so Write and Ref agree without a shared table. Frame advances the clock and then runs one
 * frame. One log check spans the runs and is settled by Restart and TearDown, so expected errors
 * must be claimed before either.
 */
#pragma once
// A game with both sound channels in content (settings assets in the main scene's registry,
// mixers with a "Master" volume and an "Additional" group, channel templates with pools of two
// sources) on a save folder that outlives the runtime, so a test can restart the game on the
// same save (Restart). Units and clips are made in code. Unclaimed error lines fail the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/HeadlessAudio.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "framework/audio/MusicAudioSystem.h"
#include "framework/audio/SfxAudioSystem.h"
#include "tests/support/LogCheck.h"
#include "tests/support/TempDir.h"

class AudioFixture : public ::testing::Test {
private:
    // Declared first: the runtime closes its save files before the folders go.
    TempDir _saveFolder{"game-audio-save"};
    TempDir _contentFolder{"game-audio-content"};
    // Outlives the runtime too, whose log has this object's capture as a sink until the runtime is
    // destroyed.
    LogCheck _log;

protected:
    using json = nlohmann::json;

    AudioFixture() {
        WriteGame();
        Start();
    }
    void TearDown() override { _log.FailOnUnclaimedErrors(); }

    // Settles the errors so far first, because clearing the capture would lose them. The old
    // runtime goes before the new one opens the same save folder. Lines logged while it shuts down
    // land after the clear and count for the next check. Units, sources and systems obtained
    // earlier are dead afterwards.
    void Restart() {
        _log.FailOnUnclaimedErrors();
        _log.Capture()->Clear();
        runtime.reset();
        Start();
    }

    void ExpectErrors(int count, std::string_view fragment = {}) { _log.Expect(engine::LogLevel::Error, count, fragment); }

    void Frame(double dt = 0.02) {
        // The clock moves first, so this frame already sees dt; at the default 0.02 s, fifty
        // frames make one second.
        clock->Advance(dt);
        runtime->RunFrame();
    }
    void Frames(int count, double dt = 0.02) {
        for (int i = 0; i < count; ++i) Frame(dt);
    }

    // Looked up on every call, so after a Restart it gives the new run's system, which a kept
    // reference would not.
    SfxAudioSystem& Sfx() { return *SfxAudioSystem::Instance(); }
    MusicAudioSystem& Music() { return *MusicAudioSystem::Instance(); }
    engine::HeadlessAudio& Headless() { return *engine::HeadlessAudio::Active(); }
    const engine::HeadlessAudio::Voice* VoiceOf(const AudioSystemAudioSource* source) {
        // A null source or a missing engine source gives null here, so a test can ask about a
        // sound that was already let go.
        return source != nullptr && source->AudioSource() != nullptr ? Headless().Find(source->AudioSource()->Voice()) : nullptr;
    }

    // A unit with one clip of `seconds`, other fields as constructed; `edit` may change them.
    AudioSystemUnit* Unit(const std::string& name, float seconds = 1, const std::function<void(AudioSystemUnit&)>& edit = {}) {
        auto* unit = runtime->Objects().Create<AudioSystemUnit>();
        unit->SetName(name);
        // One channel at 1000 samples per second, so 1 s becomes 1000 samples and parts of a
        // millisecond are cut off.
        unit->Clips = {engine::AudioClip::Create(name, static_cast<int>(seconds * 1000), 1, 1000)};
        if (edit) edit(*unit);
        return unit;
    }

    // Rewrites a channel's settings asset (read again by the next run).
    void WriteConfig(const std::string& key, bool defaultAvailability) {
        // Both paths are built from the key, so it must be one that WriteGame makes a mixer for,
        // "Music" or "Sfx".
        Write("Assets/Settings/" + key + "Config.asset",
              {{"class", "AudioSystemConfig"},
               {"fields", {{"_defaultAvailability", defaultAvailability}, {"_mixer", Ref("Assets/Audio/" + key + "Mixer.asset")}}}});
    }

    void Write(const std::string& projectPath, json content) {
        // The guid depends on the path alone, so a rewritten asset keeps it and existing
        // references still find it.
        content["guid"] = Guid(projectPath);
        const std::filesystem::path file = _contentFolder.Path() / projectPath;
        // An output stream creates a file but not its folders.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << content.dump(2);
    }
    // Works before the target is written, so the order of the writes in WriteGame is free.
    static json Ref(const std::string& projectPath) { return {{"guid", Guid(projectPath)}}; }

    std::shared_ptr<engine::ManualClock> clock;
    std::optional<engine::Runtime> runtime;

private:
    static std::string Guid(const std::string& projectPath) {
        // Two hashes of 16 hex digits each make 32 characters, plus the terminator. The "#" gives
        // the second half a different input. The hash need only be stable within one process,
        // since the same process writes and reads the files.
        char text[33];
        std::snprintf(text, sizeof text, "%016zx%016zx", std::hash<std::string>{}(projectPath), std::hash<std::string>{}(projectPath + "#"));
        return text;
    }

    void WriteGame() {
        Write("Assets/Steps/Only.asset", {{"class", "GameLoading.DummyGameInitializeEntity"}, {"fields", {{"_name", "Only"}, {"_weight", 1}}}});
        Write("Assets/Steps/Steps.asset",
              {{"class", "GameLoading.GameInitializeSettings"}, {"fields", {{"InitializeEntities", {Ref("Assets/Steps/Only.asset")}}}}});
        Write("Assets/Audio/Source.prefab",
              {{"root",
                {{"name", "Source"},
                 {"components",
                  {{{"class", "AudioSource"}, {"id", "source"}},
                   {{"class", "AudioSystemAudioSource"}, {"fields", {{"_audioSource", {{"ref", "source"}}}}}}}}}}});
        for (const std::string key : {"Music", "Sfx"}) {
            Write("Assets/Audio/" + key + "Mixer.asset",
                  {{"class", "AudioMixer"},
                   {"fields", {{"groups", {"Additional"}}, {"exposedParameters", {{{"name", "Master"}, {"group", "Master"}}}}}}});
            WriteConfig(key, true);
            const std::string channel = key + "AudioSystem";
            Write("Assets/Resources/Prefabs/" + channel + ".prefab",
                  {{"root",
                    {{"name", channel},
                     {"components", {{{"class", channel}, {"fields", {{"_pool", {{"ref", "pool"}}}}}}}},
                     {"children",
                      {{{"name", "Pool"},
                        {"components",
                         {{{"class", "AudioSystemPool"},
                           {"id", "pool"},
                           {"fields", {{"_sourcesLimit", 2}, {"_audioSourcePrefab", Ref("Assets/Audio/Source.prefab")}}}}}}}}}}}});
        }
        Write("Assets/Scenes/Main.scene",
              {{"objects",
                {{{"name", "GameManager"},
                  {"components",
                   {{{"class", "GameManager"},
                     {"fields",
                      {{"_initializeSettings", {Ref("Assets/Steps/Steps.asset")}},
                       {"_gameConfigs", {Ref("Assets/Settings/MusicConfig.asset"), Ref("Assets/Settings/SfxConfig.asset")}}}}}}}}}}});
        // LoadScene(0) in Start means the first entry of this list.
        std::ofstream(_contentFolder.Path() / "BuildSettings.json") << R"({"scenes": ["Assets/Scenes/Main.scene"]})";
    }

    void Start() {
        clock = std::make_shared<engine::ManualClock>();
        runtime.emplace(engine::RuntimeOptions{.clock = clock, .dataDir = _saveFolder.Path(), .contentDir = _contentFolder.Path()});
        // The sink is attached before content and scene load, so their errors are caught as well.
        runtime->GetLog().AddSink(_log.Capture());
        engine::InstallContent(*runtime);
        runtime->Scenes().LoadScene(0);
        Frame();  // the GameManager becomes the registry in its first frame
    }
};
