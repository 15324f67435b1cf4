// Raw save-file bytes: the input is written as the default save file of the data folder and
// opened by the save store, as a player-edited or damaged file would be at start-up. Every
// key the file's "entries" table names (read first by SQLite itself, opened immutable so that
// nothing is written beside the file) is loaded as each type; then one key is written and one deleted,
// which sets a damaged file aside or rewrites a sound one, and a second store opens the result.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/save/SaveStore.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > fuzz::MaxInputBytes) return -1;
    fuzz::FuzzRuntime fuzzRuntime;
    const std::filesystem::path& dataDir = fuzzRuntime.DataDir();
    const std::filesystem::path file = dataDir / engine::SaveStore::DefaultFileName;
    fuzz::WriteFile(file, fuzz::AsText(data, size));
    std::vector<std::string> keys = fuzz::SaveFileKeys(file);
    keys.emplace_back();
    keys.emplace_back("absent");
    {
        engine::SaveStore store(dataDir);
        for (const std::string& key : keys) fuzz::LoadEveryType(store, key);
        store.Save(keys.front(), 7);
        store.DeleteKey(keys.back());
    }
    engine::SaveStore reopened(dataDir);
    for (const std::string& key : keys) fuzz::LoadEveryType(reopened, key);
    return 0;
}
