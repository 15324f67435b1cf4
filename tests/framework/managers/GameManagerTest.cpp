/*
 * Checks how GameManager looks up configs and raises its start event, and how the frame hub passes
 * engine phases on to its subscribers. The config tests write small assets, list them in the main
 * scene and open it, so a lookup works on the same list a game would use. The asset classes differ
 * only in type, which is what the lookup is tested on. Handlers for the start event are added
 * before the scene loads, since the event is raised once.
 */
#include <gtest/gtest.h>

#include "engine/content/Asset.h"
#include "framework/managers/GameManager.h"
#include "framework/managers/MainGameMonoBehavour.h"
#include "tests/framework/loading/StartupContent.h"

namespace {

class SoundConfig : public engine::Asset {
    ENGINE_CLASS(SoundConfig, engine::Asset)
};
ENGINE_REGISTER(SoundConfig);

// Derives from SoundConfig to show that a lookup by base type does not return it.
class LoudSoundConfig : public SoundConfig {
    ENGINE_CLASS(LoudSoundConfig, SoundConfig)
};
ENGINE_REGISTER(LoudSoundConfig);

// Not written to any scene here, so looking it up has to fail even while a manager exists.
class UnlistedConfig : public engine::Asset {
    ENGINE_CLASS(UnlistedConfig, engine::Asset)
};
ENGINE_REGISTER(UnlistedConfig);

class GameManagerTest : public StartupFixture {
protected:
    void OpenMainScene(const std::vector<std::string>& configs) {
        // The step list has one step that needs no time, and the start-up log is turned off to
        // leave only lookup messages.
        MainScene(StepList("Steps", {Step("Only")}), false, configs);
        BuildList(false);
        InstallContent();
        ASSERT_NE(runtime.Scenes().LoadScene(0), nullptr);
        // Lets the manager go through its first frame before configs are asked for.
        Frame();
    }
    std::string Config(const std::string& name, const std::string& className = "SoundConfig") {
        // The file name becomes the asset's name, which GetConfig compares with its key.
        const std::string path = "Assets/Configs/" + name + ".asset";
        WriteContent(path, {{"class", className}});
        return path;
    }
};

struct KeyCase {
    const char* key;
    const char* expected;
};

TEST_F(GameManagerTest, GetConfigPicksTheFirstAssetWhoseNameHoldsTheKeyElseTheFirst) {
    OpenMainScene({Config("MusicChannel"), Config("SfxChannel"), Config("SfxChannelBoth")});
    // "Sfx" fits two assets and the one listed first wins; "Both" fits only the last. "Nothing"
    // fits none, and "sfx" fits none because case counts, so both fall back to the first asset.
    for (const KeyCase& c : {KeyCase{"", "MusicChannel"}, KeyCase{"Sfx", "SfxChannel"}, KeyCase{"Channel", "MusicChannel"},
                             KeyCase{"Nothing", "MusicChannel"}, KeyCase{"Both", "SfxChannelBoth"}, KeyCase{"sfx", "MusicChannel"}}) {
        SoundConfig* found = GameManager::GetConfig<SoundConfig>(c.key);
        ASSERT_NE(found, nullptr) << c.key;
        EXPECT_EQ(found->GetName(), c.expected) << "key '" << c.key << "'";
    }
}

TEST_F(GameManagerTest, GetConfigFindsOnlyTheExactType) {
    OpenMainScene({Config("Loud", "LoudSoundConfig")});
    EXPECT_EQ(GameManager::GetConfig<SoundConfig>(), nullptr);
    ExpectErrors(1, "Config not found SoundConfig");
    ASSERT_NE(GameManager::GetConfig<LoudSoundConfig>(), nullptr);
    EXPECT_EQ(GameManager::GetConfig<UnlistedConfig>(), nullptr);
    ExpectErrors(1, "Config not found UnlistedConfig");
}

// A lookup must not bring a manager to life as a side effect, so neither the instance nor its
// object may exist afterwards.
TEST_F(GameManagerTest, GetConfigBeforeAnyGameManagerCreatesNone) {
    InstallContent();
    EXPECT_EQ(GameManager::GetConfig<SoundConfig>(), nullptr);
    ExpectErrors(1, "Config not found SoundConfig");
    EXPECT_FALSE(GameManager::HasInstance());
    EXPECT_EQ(runtime.Scenes().FindActiveObject("GameManager"), nullptr);
}

TEST_F(GameManagerTest, OnStartEventRunsHandlersAddedBeforeTheFirstFrameOnce) {
    MainScene(StepList("Steps", {Step("Only")}), false);
    BuildList(false);
    InstallContent();
    int early = 0, late = 0;
    // The event can be subscribed to before any manager exists. The late handler is added after it
    // was raised and is not called to catch up.
    GameManager::OnStartEvent().Add([&] { ++early; });
    runtime.Scenes().LoadScene(0);
    Frame();
    GameManager::OnStartEvent().Add([&] { ++late; });
    Frames(3);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 0);
}

TEST_F(GameManagerTest, TheFrameHubRelaysPhasesAndPauseWithItsArgument) {
    // No scene is loaded here: asking for the instance creates the hub's object, which lands in
    // the persistent scene.
    MainGameMonoBehavour* hub = MainGameMonoBehavour::Instance();
    std::vector<std::string> seen;
    hub->FixedUpdateEvent.Add([&] { seen.push_back("fixed"); });
    hub->UpdateEvent.Add([&] { seen.push_back("update"); });
    hub->LateUpdateEvent.Add([&] { seen.push_back("late"); });
    hub->ApplicationPauseEvent.Add([&](bool paused) { seen.push_back(paused ? "pause" : "resume"); });
    hub->ApplicationQuitEvent.Add([&] { seen.push_back("quit"); });
    Frame(0.02);  // the hub's first frame: Start only
    seen.clear();
    Frame(0.02);
    runtime.NotifyPause(true);
    runtime.NotifyPause(false);
    runtime.NotifyQuit();
    // A frame of 0.02 s brings one fixed step, then update, then late update. The two pause
    // entries show that the flag is passed on unchanged.
    EXPECT_EQ(seen, (std::vector<std::string>{"fixed", "update", "late", "pause", "resume", "quit"}));
    EXPECT_EQ(hub->GetGameObject()->GetName(), "MainGameMonoBehavour");
    EXPECT_EQ(hub->GetGameObject()->GetScene(), runtime.Scenes().DontDestroyOnLoadScene());
}

}  // namespace
