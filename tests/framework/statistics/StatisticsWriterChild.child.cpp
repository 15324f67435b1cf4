// Helper process for the statistics durability test: records levels, counts battles and renames
// the player until killed. It acknowledges "ready" once the statistics are loaded, then each
// write once its call returned without an error line (see Acknowledger.h).
// Usage: statistics_writer_child <data dir> <acknowledgements> <seed>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "framework/statistics/StatisticsManager.h"
#include "tests/engine/save/Acknowledger.h"
#include "tests/framework/statistics/StatisticsDurabilityPlan.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <data dir> <acknowledgements> <seed>\n", argv[0]);
        return 2;
    }
    const engine::savetest::Acknowledger acknowledge(argv[2]);
    if (!acknowledge.IsOpen()) return 2;
    engine::Runtime runtime(engine::RuntimeOptions{.clock = std::make_shared<engine::ManualClock>(), .dataDir = argv[1]});
    const auto log = std::make_shared<engine::LogCapture>();
    runtime.GetLog().AddSink(log);
    StatisticsManager& statistics = StatisticsManager::Instance();
    if (!acknowledge("ready")) return 4;
    const std::uint64_t seed = std::strtoull(argv[3], nullptr, 10);
    // Bounded in case the test dies without killing it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 0; std::chrono::steady_clock::now() < deadline; ++i) {
        statisticstest::Perform(statistics, statisticstest::PlanOperation(seed, i));
        if (log->Count(engine::LogLevel::Error) > 0) {
            std::fprintf(stderr, "operation %d: %s\n", i, log->Entries().back().text.c_str());
            return 3;
        }
        if (!acknowledge(std::to_string(i))) return 4;
    }
    return 0;
}
