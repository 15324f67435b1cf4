/*
 * Runs the real main scene on a copy of the shipped content and checks which ad and analytics
 * settings it carries and how the managers behave with them. The scene tests go through
 * OpenMainScene first, because the managers and their configs are reached through the running
 * game. The last test needs no scene: it walks the content directory and reads the asset files as
 * JSON.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ads/adapters/DummyAdvertisement.h"
#include "ads/adapters/DummyAdvertisementSettings.h"
#include "ads/adapters/sdk/SimulatedAdNetworkSettings.h"
#include "ads/advertisement/AdvertisementManager.h"
#include "ads/analytics/AnalyticsManager.h"
#include "ads/analytics/adapters/EditorAnalyticsSettings.h"
#include "ads/analytics/adapters/FirebaseAnalytics.h"
#include "ads/analytics/sdk/CloudAnalyticsStandInSettings.h"
#include "ads/standins/ToastManager.h"
#include "framework/managers/GameManager.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/ShippedContent.h"

namespace {

// The shipped main scene, on a copy of the shipped content.
class ShippedAdsContentTest : public RuntimeFixture {
protected:
    void OpenMainScene() {
        // The copy has to be in place before the content is installed and the scene loaded from
        // it.
        testsupport::CopyShippedContent(GAME_CONTENT_DIR, contentDir);
        InstallContent();
        ASSERT_NE(runtime.Scenes().LoadScene(1), nullptr);
        Frames(20);
        ASSERT_TRUE(GameManager::HasInstance());
    }
};

TEST_F(ShippedAdsContentTest, PlayersGetTheDummyAdapterWhichNeverShowsOrRewardsAnAd) {
    OpenMainScene();
    const auto* config = GameManager::GetConfig<AdvertisementManagerConfig>();
    ASSERT_NE(config, nullptr);
    // Both platform values are checked directly, whichever platform the test itself runs on.
    EXPECT_NE(dynamic_cast<DummyAdvertisementSettings*>(config->PlatformSettings().AndroidValue().Get()), nullptr);
    EXPECT_NE(dynamic_cast<DummyAdvertisementSettings*>(config->PlatformSettings().IosValue().Get()), nullptr);

    AdvertisementManager& ads = AdvertisementManager::Instance();
    const engine::Task<> ready = ads.LoadingAwait();
    // The 5 only bounds the wait; the step has to complete within 2 frames to pass.
    EXPECT_LE(FramesUntil([&] { return ready.IsCompleted(); }, 5), 2) << "the ad loading step is not held up";
    EXPECT_NE(dynamic_cast<DummyAdvertisement*>(ads.CurrentAdvertisement()), nullptr);
    std::vector<bool> answers;
    ads.ShowVideo([&](bool earned) { answers.push_back(earned); }, "shop");
    // Asked directly, the dummy adapter answers a show with true. The false here, together with
    // the toast, therefore comes from the manager in front of it, and it arrives without a frame
    // being run.
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(ToastManager::Instance().ShownToasts(), std::vector<std::string>{"no_video"});
}

TEST_F(ShippedAdsContentTest, TheShippedAnalyticsWriteTheGamesEventsAndLogNothing) {
    OpenMainScene();
    const auto* config = GameManager::GetConfig<AnalyticsConfig>();
    ASSERT_NE(config, nullptr);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(config->AvailableAnalytics.empty());
    for (const auto& settings : config->AvailableAnalytics) {
        ASSERT_NE(settings.Get(), nullptr);
        EXPECT_EQ(dynamic_cast<EditorAnalyticsSettings*>(settings.Get()), nullptr) << "the editor adapter would log every parameter";
    }
    AnalyticsManager& analytics = AnalyticsManager::Instance();
    // Each settings entry has to yield one running implementation; an entry that produced none
    // would make the sizes differ.
    EXPECT_EQ(analytics.CurrentImplementations().size(), config->AvailableAnalytics.size());
    analytics.SendEvent("level_start", AnalyticsParameters{{"level_number", 1}}, AnalyticsType::CustomEvents);
    Frames(10);
    EXPECT_TRUE(FirebaseAnalytics::Instance().IsInitialized());
    std::ifstream events(runtime.Options().dataDir / "appmetrica.jsonl");
    // Only the first line is read, so the test also requires that nothing was written to the file
    // ahead of this event.
    std::string line;
    ASSERT_TRUE(std::getline(events, line));
    EXPECT_EQ(line, R"({"event":"level_start","parameters":{"level_number":1}})");
    EXPECT_EQ(log->Count(engine::LogLevel::Info, "Send event"), 0);
}

// Both settings are looked up through their Instance accessors after the scene has loaded, which
// yield null when the asset cannot be found.
TEST_F(ShippedAdsContentTest, TheStandInSettingsAreShipped) {
    OpenMainScene();
    ASSERT_NE(SimulatedAdNetworkSettings::Instance(), nullptr);
    EXPECT_GT(SimulatedAdNetworkSettings::Instance()->Rewarded.Revenue, 0);
    ASSERT_NE(CloudAnalyticsStandInSettings::Instance(), nullptr);
}

TEST_F(ShippedAdsContentTest, NoContentFileCarriesAnSdkKeyOrTheDebugSwitch) {
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(GAME_CONTENT_DIR)) {
        if (entry.path().extension() != ".asset") continue;
        // With exceptions switched off, a malformed file parses to a discarded value, which is not
        // an object, so the next line skips it instead of ending the test.
        const nlohmann::json asset = nlohmann::json::parse(std::ifstream(entry.path()), nullptr, false);
        if (!asset.is_object() || !asset.contains("fields")) continue;
        const nlohmann::json& fields = asset["fields"];
        for (const char* key : {"ApplovingSdkKey", "_apiKey", "appsFlyerDevKey", "appleAppID"}) {
            if (!fields.contains(key)) continue;
            ++checked;
            EXPECT_EQ(fields[key], "") << entry.path() << ": " << key;
        }
        if (fields.contains("UseDebug")) {
            EXPECT_EQ(fields["UseDebug"], false) << entry.path();
        }
    }
    // Counts the key fields found across all files. Without it, a renamed field would be passed
    // over unnoticed; adding another asset with one of these fields means raising the number.
    EXPECT_EQ(checked, 4);
}

}  // namespace
