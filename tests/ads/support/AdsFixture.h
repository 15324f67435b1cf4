#pragma once
// A runtime on a manual clock whose data folder outlives it, so a test can end a run the way a
// killed process does (Restart: nothing is finished, the same save folder opens again), with
// builders for what the ad service meets in the main scene: a GameManager registry listing
// configs made in code, a screens manager whose blocker writes "block"/"unblock" into the
// journal, the ad network (ApplovinSettings over a FakeAdMediationSdk) and analytics with one
// capturing adapter on the product-analytics bit. Unclaimed error lines fail the test.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/adapters/ApplovinSettings.h"
#include "ads/advertisement/AdvertisementManager.h"
#include "ads/analytics/AnalyticsConfig.h"
#include "engine/core/Runtime.h"
#include "engine/save/SaveStore.h"
#include "framework/managers/GameManager.h"
#include "framework/screens/ScreensManager.h"
#include "framework/screens/UiBlocker.h"
#include "framework/statistics/StatisticsManager.h"
#include "tests/ads/support/FakeAdMediationSdk.h"
#include "tests/support/CapturingAnalytics.h"
#include "tests/support/LogCheck.h"
#include "tests/support/TempDir.h"

namespace adstest {

using testsupport::Captured;
using testsupport::CapturedSend;
using testsupport::CapturingAnalytics;
using testsupport::CapturingAnalyticsSettings;
using testsupport::TakeEvents;

std::vector<std::string>& Journal();
std::vector<std::string> TakeJournal();

class RecordingBlocker : public UiBlocker {
    ENGINE_CLASS_IN("AdsTest", RecordingBlocker, UiBlocker)

public:
    void Show() override;
    void Hide(const OptionalScreenBaseHideInfo& data) override;
};

class AdsFixture : public ::testing::Test {
private:
    // Declared first: the runtime closes its files before the folder goes.
    TempDir _dataFolder{"game-ads"};
    LogCheck _log;

protected:
    AdsFixture() { Start(); }
    void TearDown() override { _log.FailOnUnclaimedErrors(); }

    // Ends the run without finishing anything and starts a fresh one on the same data folder.
    void Restart();
    // A fresh run on an empty data folder: the next case of a table.
    void StartOver();
    const std::filesystem::path& DataFolder() const { return _dataFolder.Path(); }

    void ExpectErrors(int count, std::string_view fragment = {}) { _log.Expect(engine::LogLevel::Error, count, fragment); }
    void ExpectLog(engine::LogLevel level, int count, std::string_view fragment = {}) { _log.Expect(level, count, fragment); }
    engine::LogCapture& Log() { return *_log.Capture(); }

    void Frame(double dt = 0.02) {
        clock->Advance(dt);
        runtime->RunFrame();
    }
    void Frames(int count, double dt = 0.02) {
        for (int i = 0; i < count; ++i) Frame(dt);
    }
    // Frames of 0.1 s for about `seconds` of time.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 10 + 0.5), 0.1); }

    template <class T>
    T* NewAsset(const std::string& name) {
        T* asset = engine::CurrentObjects().Create<T>();
        asset->SetName(name);
        return asset;
    }
    static nlohmann::json Handle(const engine::Object* object);
    // Sets serialized fields as content does; references go as Handle().
    static void Configure(engine::Object& object, const nlohmann::json& fields);

    // The main scene's entry point with its settings registry (`configs` and the two sound
    // channels' settings); it starts no steps.
    GameManager* MakeGameManager(std::vector<engine::Asset*> configs);
    ScreensManager* MakeScreensManager();

    // An analytics config with one capturing adapter of `type`.
    AnalyticsConfig* CapturingAnalyticsConfig(AnalyticsType type = AnalyticsType::Appmetrica);
    // The ad network: ApplovinSettings for the fake SDK's units, bound fake SDK, and the
    // config naming them; `registryConfigs` are added to the registry too.
    void MakeAdNetwork();
    // Everything above, the two sound channels (their configs in the registry, their audio
    // session recorded), then the ad service; the fake SDK answers at once, so it is ready.
    AdvertisementManager& StartAds(std::vector<engine::Asset*> extraConfigs = {});

    // Whether the music (and the effects) channel last told its audio session it is inactive:
    // the sound held while a full-screen ad shows.
    bool MusicHeld() const { return _musicSession.inactive; }
    bool SfxHeld() const { return _sfxSession.inactive; }
    bool SoundHeld() const { return MusicHeld() && SfxHeld(); }

    std::shared_ptr<engine::ManualClock> clock;
    std::optional<engine::Runtime> runtime;

    std::shared_ptr<FakeAdMediationSdk> sdk;
    ApplovinSettings* adSettings = nullptr;
    AdvertisementManagerConfig* adConfig = nullptr;
    AnalyticsConfig* analyticsConfig = nullptr;

private:
    struct SessionState {
        bool inactive = false;
    };
    void Start();

    SessionState _musicSession;
    SessionState _sfxSession;
};

}  // namespace adstest
