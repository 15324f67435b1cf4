// Cost of one analytics event fanned out to three adapters that each write it as a JSON line
// to their file in the data folder (target: at most 10 us): two product-analytics stand-ins and
// the cloud-analytics one, on the shipped main scene's registry. The game's own events (mask
// CustomEvents) reach one file; the second figure is that case on the shipped adapters.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "ads/analytics/AnalyticsManager.h"
#include "ads/analytics/adapters/AppmetricaAnalyticsSettings.h"
#include "ads/analytics/adapters/FirebaseAnalytics.h"
#include "ads/analytics/adapters/FirebaseAnalyticsSettings.h"
#include "ads/analytics/sdk/ProductAnalyticsFileSdk.h"
#include "engine/content/ObjectFields.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "framework/managers/GameManager.h"

namespace {

class NoReferences final : public engine::ReadContext {
public:
    engine::Object* ResolveLocal(const std::string&) override { return nullptr; }
    engine::Object* ResolveGuid(const std::string&) override { return nullptr; }
};

AppmetricaAnalyticsSettings* ProductAdapter(const std::string& serviceName) {
    engine::GameObject* prefab = engine::GameObject::CreateTemplate("AppMetrica");
    NoReferences context;
    engine::ReadObjectFields(*prefab->AddComponent<ProductAnalyticsFileSdk>(), {{"_serviceName", serviceName}}, context);
    auto* settings = engine::CurrentObjects().Create<AppmetricaAnalyticsSettings>();
    settings->Prefab = prefab;
    return settings;
}

// A level_finish as the levels manager sends it.
AnalyticsParameters LevelFinish() {
    return {{"level_number", 12}, {"level_name", "desert_3"}, {"level_count", 40}, {"level_diff", "normal"}, {"level_loop", 1},
            {"level_random", false}, {"level_type", "Boss"}, {"game_mode", "classic"}, {"result", "win"}, {"time", 74},
            {"progress", "100"}};
}

void RunSends(benchmark::State& state, bool threeWriters) {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Runtime runtime(engine::RuntimeOptions{.clock = clock, .contentDir = GAME_CONTENT_DIR});
    engine::InstallContent(runtime);
    runtime.Scenes().LoadScene(1);
    // Its first frame makes the GameManager the registry (and starts the main scene's steps).
    clock->Advance(0.02);
    runtime.RunFrame();
    if (!GameManager::HasInstance()) return state.SkipWithError("the shipped main scene has no GameManager");
    auto* config = GameManager::GetConfig<AnalyticsConfig>();
    if (config == nullptr) return state.SkipWithError("the shipped content has no AnalyticsConfig");
    if (threeWriters)
        config->AvailableAnalytics = {ProductAdapter("appmetrica"), engine::CurrentObjects().Create<FirebaseAnalyticsSettings>(),
                                      ProductAdapter("appmetrica_second")};
    AnalyticsManager& analytics = AnalyticsManager::Instance();
    for (int frame = 0; frame < 20 && !FirebaseAnalytics::Instance().IsInitialized(); ++frame) {
        clock->Advance(0.02);
        runtime.RunFrame();
    }
    const AnalyticsParameters parameters = LevelFinish();
    const AnalyticsType mask = threeWriters ? AnalyticsType::All : AnalyticsType::CustomEvents;
    const std::filesystem::path data = runtime.Options().dataDir;
    std::int64_t sent = 0;
    for (auto _ : state) {
        analytics.SendEvent("level_finish", parameters, mask);
        // Keeps the files small on long runs; appends go on at the new end.
        if (++sent % 20000 == 0) {
            state.PauseTiming();
            std::error_code ignored;
            for (const char* name : {"appmetrica.jsonl", "appmetrica_second.jsonl", "firebase.jsonl"})
                std::filesystem::resize_file(data / name, 0, ignored);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_AnalyticsEventToThreeJsonLineAdapters(benchmark::State& state) { RunSends(state, true); }
BENCHMARK(BM_AnalyticsEventToThreeJsonLineAdapters)->Unit(benchmark::kMicrosecond);

void BM_AnalyticsGameEventOnShippedAdapters(benchmark::State& state) { RunSends(state, false); }
BENCHMARK(BM_AnalyticsGameEventOnShippedAdapters)->Unit(benchmark::kMicrosecond);

}  // namespace
