#pragma once
// One save database on disk (SQLite, one table of key -> {type tag, value}) with an in-memory
// copy of every entry. Reads come from the copy once the file is open; every write goes to the
// copy and then straight to disk in its own transaction. The file is opened on first use and is
// only created by the first write, so loads alone never leave an empty file behind.
// Nothing here throws: a damaged file is moved aside and replaced by an empty one, a file that
// cannot be opened or written keeps its values in memory for the run, and a bad entry loads as
// the caller's default. Each such fault logs one error line. Main thread only.
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "engine/save/SaveDateTime.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Stored with every entry; the numbers are part of the file format.
enum class SaveType : int {
    Bool = 1,
    Int32 = 2,
    Int64 = 3,
    Float = 4,
    Double = 5,
    String = 6,
    Json = 7,  // records and collections
    DateTime = 8,
};

enum class LoadResult { Ok, Missing, TypeMismatch, Malformed };

template <class T>
concept SaveValue = std::same_as<T, bool> || std::same_as<T, int> || std::same_as<T, std::int64_t> ||
                    std::same_as<T, float> || std::same_as<T, double> || std::same_as<T, std::string> ||
                    std::same_as<T, nlohmann::json> || std::same_as<T, SaveDateTime>;

// An entry as stored, for tests that inspect or forge file contents. Numbers come back as
// decimal text; a NULL value as an empty text.
struct RawEntry {
    int typeTag = 0;
    std::string text;
};

class SaveFile {
public:
    // `label` names the file in log lines ("Save file 'SaveFile.es3'"). An empty path gives a
    // file that lives in memory only and never touches the disk.
    SaveFile(std::filesystem::path path, std::string label);
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // Non-finite floats and doubles are refused (error line, the stored value stays).
    template <SaveValue T>
    void Save(std::string_view key, const T& value);
    // The default when the key is absent or its entry cannot be read as T; a bad entry is
    // logged once per run (until it is written again).
    template <SaveValue T>
    T Load(std::string_view key, const T& defaultValue);
    // Leaves `out` untouched unless the result is Ok. Logs nothing: the caller decides.
    template <SaveValue T>
    LoadResult TryLoad(std::string_view key, T& out);

    bool KeyExists(std::string_view key);
    void DeleteKey(std::string_view key);
    // Removes the database with its -wal, -shm and -journal companions and empties the copy.
    // Damaged copies set aside earlier stay.
    void Delete();
    bool ExistsOnDisk() const;

    // What the database holds for the key (the in-memory copy when there is no database).
    std::optional<RawEntry> ReadRaw(std::string_view key);
    // Stores JSON the caller has already written as compact text (a JSON value saved in pieces);
    // it is parsed on the first load.
    void SaveJsonText(std::string_view key, std::string text);
    // Stores `text` as a TEXT value under any tag, bypassing the typed checks.
    void WriteRaw(std::string_view key, int typeTag, std::string text);
    // Makes every following write fail as it would on a read-only disk.
    void SetReadOnlyForTest(bool readOnly);

    const std::filesystem::path& Path() const { return _path; }
    const std::string& Label() const { return _label; }

private:
    using Stored = std::variant<std::monostate, std::int64_t, double, std::string>;
    struct Entry {
        int typeTag = 0;
        Stored value;
        // Parsed on the first JSON load so that repeated reads of a collection stay cheap.
        mutable std::shared_ptr<const nlohmann::json> json;
        mutable bool reported = false;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Cache = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    enum class State {
        Unopened,    // not looked at yet
        Absent,      // no file on disk; the first write creates it
        Open,        // database open, copy loaded
        MemoryOnly,  // could not be opened or created: values live in memory for this run
    };

    template <class T>
    LoadResult Decode(const Entry& entry, T& out, std::string& reason) const;
    void Put(std::string_view key, Entry entry);
    void EnsureLoaded();
    void EnsureWritable();
    void OpenDatabase();
    // Empty on success, otherwise the reason; `damaged` tells a bad file from a refused open.
    std::string TryOpen(bool& damaged);
    std::string CheckSchema(bool& damaged);
    std::string LoadRows(bool& damaged);
    void SetAside(const std::string& reason);
    void ReportWriteFailure(std::string_view key, std::string_view reason);
    void Close();
    std::filesystem::path Companion(std::string_view suffix) const;

    std::filesystem::path _path;
    std::string _label;
    State _state = State::Unopened;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _select = nullptr;
    Cache _cache;
    bool _writeFailing = false;
};

}  // namespace engine
