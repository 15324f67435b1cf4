#pragma once
// The small key-value store kept apart from the save files ("Preferences.db" in the data
// folder), for settings that outlive a reset of the game's progress. Same mechanism as a save
// file: typed entries, an in-memory copy, every set written at once, defaults on any fault.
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

    int GetInt(std::string_view key, int defaultValue) { return _file.Load(key, defaultValue); }
    void SetInt(std::string_view key, int value) { _file.Save(key, value); }
    float GetFloat(std::string_view key, float defaultValue) { return _file.Load(key, defaultValue); }
    void SetFloat(std::string_view key, float value) { _file.Save(key, value); }
    std::string GetString(std::string_view key, std::string_view defaultValue) {
        return _file.Load(key, std::string(defaultValue));
    }
    void SetString(std::string_view key, std::string_view value) { _file.Save(key, std::string(value)); }
    bool HasKey(std::string_view key) { return _file.KeyExists(key); }
    void DeleteKey(std::string_view key) { _file.DeleteKey(key); }

    SaveFile& File() { return _file; }

private:
    SaveFile _file;
};

}  // namespace engine
