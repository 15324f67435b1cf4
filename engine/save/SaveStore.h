#pragma once
// The game's save files: one SQLite database per save-file name in the data folder, the default
// one being "SaveFile.es3". Names are used byte for byte as file names and must be plain names
// (no '/', '\\', NUL, "." or ".."); a refused name logs one error line and the call acts on an
// empty in-memory file, so nothing outside the data folder is ever touched.
// Each file keeps an in-memory copy that answers loads; saves go through to disk before they
// return. Loads fall back to the caller's default on any fault (see SaveFile.h). Owned by the
// runtime; main thread only; one store per data folder per process.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/save/SaveDateTime.h"
#include "engine/save/SaveFile.h"

namespace engine {

class SaveStore {
public:
    static constexpr std::string_view DefaultFileName = "SaveFile.es3";

    // Creates the folder when missing (a failure is logged; the files then live in memory).
    explicit SaveStore(std::filesystem::path dataDir);
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // An empty `file` is the default file.
    template <SaveValue T>
    void Save(std::string_view key, const T& value, std::string_view file = {}) {
        File(file).Save(key, value);
    }
    void Save(std::string_view key, const char* value, std::string_view file = {}) {
        File(file).Save(key, std::string(value != nullptr ? value : ""));
    }
    void Save(std::string_view key, std::string_view value, std::string_view file = {}) {
        File(file).Save(key, std::string(value));
    }

    template <SaveValue T>
    T Load(std::string_view key, const T& defaultValue, std::string_view file = {}) {
        return File(file).Load(key, defaultValue);
    }
    std::string Load(std::string_view key, const char* defaultValue, std::string_view file = {}) {
        return File(file).Load(key, std::string(defaultValue != nullptr ? defaultValue : ""));
    }
    std::string Load(std::string_view key, std::string_view defaultValue, std::string_view file = {}) {
        return File(file).Load(key, std::string(defaultValue));
    }

    template <SaveValue T>
    LoadResult TryLoad(std::string_view key, T& out, std::string_view file = {}) {
        return File(file).TryLoad(key, out);
    }

    bool KeyExists(std::string_view key, std::string_view file = {}) { return File(file).KeyExists(key); }
    void DeleteKey(std::string_view key, std::string_view file = {}) { File(file).DeleteKey(key); }
    // Later loads of this file see the defaults; the next save starts a new file.
    void DeleteFile(std::string_view file = {}) { File(file).Delete(); }
    bool FileExists(std::string_view file = {}) { return File(file).ExistsOnDisk(); }

    // JSON already written as compact text by the caller (see SaveFile::SaveJsonText).
    void SaveJsonText(std::string_view key, std::string text, std::string_view file = {}) {
        File(file).SaveJsonText(key, std::move(text));
    }

    std::optional<RawEntry> ReadRaw(std::string_view key, std::string_view file = {}) { return File(file).ReadRaw(key); }
    void WriteRaw(std::string_view key, int typeTag, std::string text, std::string_view file = {}) {
        File(file).WriteRaw(key, typeTag, std::move(text));
    }
    void SetReadOnlyForTest(bool readOnly, std::string_view file = {}) { File(file).SetReadOnlyForTest(readOnly); }

    const std::filesystem::path& DataDir() const { return _dataDir; }

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    SaveFile& File(std::string_view name);

    std::filesystem::path _dataDir;
    std::unordered_map<std::string, std::unique_ptr<SaveFile>, NameHash, std::equal_to<>> _files;
    // Stands in for a refused name; replaced on every such call so it always starts empty.
    std::unique_ptr<SaveFile> _scratch;
};

// True for a name usable as a file inside the data folder.
bool IsPlainSaveFileName(std::string_view name);

}  // namespace engine
