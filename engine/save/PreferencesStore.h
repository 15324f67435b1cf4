#pragma once
// The small key-value store kept apart from the save files ("Preferences.db" in the data
// folder), for settings that outlive a reset of the game's progress. Same mechanism as a save
// file: typed entries, an in-memory copy, every set written at once (a failed one kept pending
// and retried), defaults on any fault.
// Owned by the runtime; main thread only.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/save/SaveFile.h"

namespace engine {

class PreferencesStore {
public:
    static constexpr std::string_view FileName = "Preferences.db";

    explicit PreferencesStore(std::filesystem::path dataDir);

    // Setters answer true once the value is on disk; see SaveFile.h for failures.
    int GetInt(std::string_view key, int defaultValue) { return _file.Load(key, defaultValue); }
    bool SetInt(std::string_view key, int value) { return _file.Save(key, value); }
    float GetFloat(std::string_view key, float defaultValue) { return _file.Load(key, defaultValue); }
    bool SetFloat(std::string_view key, float value) { return _file.Save(key, value); }
    std::string GetString(std::string_view key, std::string_view defaultValue) {
        return _file.Load(key, std::string(defaultValue));
    }
    bool SetString(std::string_view key, std::string_view value) { return _file.Save(key, std::string(value)); }
    bool HasKey(std::string_view key) { return _file.KeyExists(key); }
    bool DeleteKey(std::string_view key) { return _file.DeleteKey(key); }
    // Writes what failed before; true when nothing is left pending.
    bool RetryPending() { return _file.RetryPending(); }

    SaveFile& File() { return _file; }

private:
    SaveFile _file;
};

}  // namespace engine
