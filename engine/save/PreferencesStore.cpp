/*
 * Points a save file at the data folder, then creates that folder; the order works because
 * SaveFile opens nothing until first used.
 */
#include "engine/save/PreferencesStore.h"

#include <system_error>

#include "engine/log/Log.h"

namespace engine {

PreferencesStore::PreferencesStore(std::filesystem::path dataDir)
    : _file(dataDir / std::string(FileName), "Preferences file '" + std::string(FileName) + "'") {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) LogError("Preferences folder '" + dataDir.string() + "' cannot be created (" + ec.message() + ")");
}

}  // namespace engine
