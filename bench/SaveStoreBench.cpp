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

}  // namespace
