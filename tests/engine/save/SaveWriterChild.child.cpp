// Helper process for the save durability tests, killed at random moments or at a chosen step of
// a commit. It acknowledges "ready" once its files are open, then every finished write (see
// Acknowledger.h).
// Usage: save_writer_child <data dir> <acknowledgements> random <seed>
//        save_writer_child <data dir> <acknowledgements> kill-at <step> one-file|two-files
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/save/PreferencesStore.h"
#include "engine/save/SaveStore.h"
#include "tests/engine/save/Acknowledger.h"
#include "tests/engine/save/DurabilityPlan.h"

namespace {

using namespace engine;

// Writes planned operations until killed (or 20 s pass, should the test die first).
int WriteAtRandom(SaveStore& store, PreferencesStore& prefs, const savetest::Acknowledger& acknowledge, std::uint64_t seed) {
    // Opens every file first, so that the time to the kill is spent writing.
    store.KeyExists("k0");
    store.KeyExists("k0", savetest::SecondFile);
    prefs.HasKey("p0");
    if (!acknowledge("ready")) return 4;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 0; std::chrono::steady_clock::now() < deadline; ++i) {
        if (!savetest::Perform(store, prefs, savetest::PlanOperation(seed, i))) {
            std::fprintf(stderr, "operation %d was not written\n", i);
            return 3;
        }
        if (!acknowledge(std::to_string(i))) return 4;
    }
    return 0;
}

// One purchase, killed at the given step of its commit (0: before the commit starts).
int BuyAndDieAt(SaveStore& store, const savetest::Acknowledger& acknowledge, int killAt, bool twoFiles) {
    const std::string moneyFile = twoFiles ? savetest::SecondFile : std::string();
    if (!store.Save("CURRENCY_MAIN", 100.0f, moneyFile) || !store.Save("char_purchased_skins_key", nlohmann::json::array({"base"})) ||
        !acknowledge("ready"))
        return 3;
    int steps = 0;
    SaveFile::SetCommitStepHookForTest([&](std::string_view step) {
        acknowledge(std::string(step));
        if (++steps == killAt) raise(SIGKILL);
    });
    const TransactionResult result = store.Transact([&] {
        store.Save("CURRENCY_MAIN", 60.0f, moneyFile);
        store.Save("char_purchased_skins_key", nlohmann::json::array({"base", "ninja"}));
        // Large enough to leave the page cache before the commit.
        store.Save("receipt", std::string(3'000'000, 'r'));
        if (killAt == 0) raise(SIGKILL);
        return true;
    });
    return result == TransactionResult::Committed && acknowledge("done") ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 3 ? argv[3] : "";
    if (argc < 5 || (mode != "random" && mode != "kill-at") || (mode == "kill-at" && argc != 6)) {
        std::fprintf(stderr, "usage: %s <data dir> <acknowledgements> random <seed> | kill-at <step> one-file|two-files\n", argv[0]);
        return 2;
    }
    const savetest::Acknowledger acknowledge(argv[2]);
    if (!acknowledge.IsOpen()) return 2;
    SaveStore store(argv[1]);
    if (mode == "random") {
        PreferencesStore prefs(argv[1]);
        return WriteAtRandom(store, prefs, acknowledge, std::strtoull(argv[4], nullptr, 10));
    }
    return BuyAndDieAt(store, acknowledge, std::atoi(argv[4]), std::string(argv[5]) == "two-files");
}
