// Cost of one change of a currency's balance (target: at most 30 us): the change raises the
// balance event to 10 subscribers and the refresh event, then writes the balance to the
// currencies' save file (SQLite, WAL, written before the call returns). The write dominates.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Runtime.h"
#include "framework/currencies/MainMoneyHandler.h"

namespace {

using Quenlow::ResourcesFramework::CurrencyUpdateData;
using Quenlow::ResourcesFramework::Demo::MainMoneyHandler;

void BM_CurrencyChangeSavedAndRaised(benchmark::State& state) {
    // A fresh temporary save folder, removed with the runtime. There is no settings registry
    // here: the currency starts from 0 (the registry's complaint has no log sink to go to).
    engine::Runtime runtime(engine::RuntimeOptions{.clock = std::make_shared<engine::ManualClock>()});
    MainMoneyHandler& money = MainMoneyHandler::Instance();
    float seen = 0;
    for (int i = 0; i < state.range(0); ++i)
        money.UpdateBalance.Add([&seen](const CurrencyUpdateData& data) { seen += data.newBalance - data.oldBalance; });
    money.OnSpendImplRefresh().Add([] {});
    for (auto _ : state) money.AddResource(1);
    benchmark::DoNotOptimize(seen);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CurrencyChangeSavedAndRaised)->Arg(10);

}  // namespace
