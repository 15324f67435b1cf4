// Cost of the save calls that game code makes at every property change and access.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/save/SaveStore.h"

namespace {

class BenchDir {
public:
    BenchDir() : _path(std::filesystem::temp_directory_path() / ("save-bench-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(_path);
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// One committed write per iteration (target: at most 25 us).
void BM_SaveStoreSaveInt(benchmark::State& state) {
    BenchDir dir;
    engine::SaveStore store(dir.Path());
    store.Save("completed_levels_count", 0);
    int value = 0;
    for (auto _ : state) store.Save("completed_levels_count", ++value);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveStoreSaveInt);

void BM_SaveStoreLoadIntCached(benchmark::State& state) {
    BenchDir dir;
    engine::SaveStore store(dir.Path());
    store.Save("completed_levels_count", 12);
    for (auto _ : state) benchmark::DoNotOptimize(store.Load("completed_levels_count", 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveStoreLoadIntCached);

// A purchase: three keys in one commit (goal: at most 40 us in one file, 100 us across two).
// Within one file it is one SQLite transaction; across two files (the money and the owned skins
// live apart) it passes through the store's journal: four commits instead of one.
void BM_SaveStoreTransaction3Keys(benchmark::State& state) {
    BenchDir dir;
    engine::SaveStore store(dir.Path());
    const std::string moneyFile = state.range(0) == 0 ? std::string(engine::SaveStore::DefaultFileName) : "CurrenciesData.es3";
    float balance = 1e6f;
    int owned = 0;
    store.Save("CURRENCY_MAIN", balance, moneyFile);
    for (auto _ : state) {
        store.Transact([&] {
            store.Save("CURRENCY_MAIN", balance -= 1.0f, moneyFile);
            store.Save("char_owned_count", ++owned);
            return store.Save("char_used_skin", owned);
        });
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(state.range(0) == 0 ? "one file" : "two files");
}
BENCHMARK(BM_SaveStoreTransaction3Keys)->Arg(0)->Arg(1);

}  // namespace
