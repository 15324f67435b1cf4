// Helper process for the save durability test: saves typed values in a loop and reports each
// finished round on stdout, so the test can kill it at any moment and know what was saved.
// Usage: save_writer_child <data dir> <key prefix>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/save/SaveStore.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <data dir> <key prefix>\n", argv[0]);
        return 2;
    }
    engine::SaveStore store(argv[1]);
    const std::string prefix = argv[2];
    // Bounded in case the test dies without killing it (a closed pipe also ends it).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 0; i < 1'000'000 && std::chrono::steady_clock::now() < deadline; ++i) {
        const std::string key = prefix + std::to_string(i);
        store.Save(key + "_int", i);
        store.Save(key + "_float", static_cast<float>(i) * 0.5f);
        store.Save(key + "_string", "v" + std::to_string(i));
        store.Save(key + "_json", nlohmann::json{{"i", i}});
        std::printf("saved %d\n", i);
        std::fflush(stdout);
    }
    return 0;
}
