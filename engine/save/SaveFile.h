#pragma once
// One save database on disk (SQLite, one table of key -> {type tag, value}) with an in-memory
// copy of every entry. Reads come from the copy; every write goes to the copy and then straight
// to disk. The file is opened on first use and only created by the first write.
// A write answers true once it is on disk. One that cannot reach the disk (read-only or full
// disk, a file that cannot be opened) answers false and stays pending: loads answer it, and it
// is written with the next write or RetryPending(). A value that a load would refuse is refused
// on save. A key is one entry whatever form its row takes: one a forged file holds twice (as a
// text and as a blob) is served once, and its next write leaves one row. Nothing throws: a
// damaged file is moved aside and replaced, a valid file that cannot be written is served, and
// a bad entry loads as the default. Each such fault logs one error line. Main thread only.
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "engine/save/SaveDateTime.h"
#include "engine/save/SavedJson.h"

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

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
    // Deeper JSON is refused both ways (see SavedJson.h).
    static constexpr int MaxJsonDepth = savedjson::MaxDepth;

    // `label` names the file in log lines ("Save file 'SaveFile.es3'"). An empty path gives a
    // file that lives in memory only: it never touches the disk and its writes answer false.
    SaveFile(std::filesystem::path path, std::string label);
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // True once the value is on disk. Refused with an error line (false, the stored value
    // stays): non-finite numbers, out-of-range date-times, and JSON nested deeper than
    // MaxJsonDepth or holding invalid UTF-8 or a non-finite number.
    template <SaveValue T>
    bool Save(std::string_view key, const T& value);
    // The default when the key is absent or its entry cannot be read as T; a bad entry is
    // logged once per run (until it is written again).
    template <SaveValue T>
    T Load(std::string_view key, const T& defaultValue);
    // Leaves `out` untouched unless the result is Ok. Logs nothing: the caller decides.
    template <SaveValue T>
    LoadResult TryLoad(std::string_view key, T& out);

    bool KeyExists(std::string_view key);
    // True once the key is gone from disk (also when it was never there).
    bool DeleteKey(std::string_view key);
    // Removes the database with its -wal, -shm and -journal companions, empties the copy and
    // forgets what was pending. Damaged copies set aside earlier stay. True when all are gone.
    bool Delete();
    bool ExistsOnDisk() const;

    // Writes what failed before. True when nothing is left pending.
    bool RetryPending();
    bool HasPending() const { return !_pending.empty(); }

    // What the database holds for the key (the in-memory copy when there is no database).
    std::optional<RawEntry> ReadRaw(std::string_view key);
    // Stores JSON the caller has already written as compact text (a JSON value saved in pieces);
    // it is parsed on the first load. Refused, like Save, when nested too deep or not UTF-8.
    bool SaveJsonText(std::string_view key, std::string text);
    // Stores `text` as a TEXT value under any tag, bypassing the typed checks.
    bool WriteRaw(std::string_view key, int typeTag, std::string text);
    // Makes every following write fail as it would on a read-only disk.
    void SetReadOnlyForTest(bool readOnly);
    // Called at each step of a multi-entry commit (after each row inside the SQLite
    // transaction, and at the store's transaction steps), so a test can kill the process there.
    static void SetCommitStepHookForTest(std::function<void(std::string_view step)> hook);

    const std::filesystem::path& Path() const { return _path; }
    const std::string& Label() const { return _label; }

private:
    friend class SaveStore;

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
    using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;
    // A key exactly as the file stores it (storage class and encoding), to remove that row.
    struct RawKeyFree {
        void operator()(sqlite3_value* value) const;
    };
    using RawKey = std::unique_ptr<sqlite3_value, RawKeyFree>;
    // One row of a commit: the entry to store, or null to delete the key.
    struct Change {
        std::string_view key;
        const Entry* entry = nullptr;
    };
    // A key's state in the copy, kept to undo a change.
    struct KeyState {
        std::optional<Entry> entry;
        bool pending = false;
    };

    enum class State {
        Unopened,    // not looked at yet
        Absent,      // no file on disk; the first write creates it
        Open,        // database open, copy loaded (perhaps read-only: see _readOnly)
        MemoryOnly,  // could not be opened or created: values live in memory until it can be
    };

    static void CommitStep(std::string_view step);

    template <class T>
    LoadResult Decode(const Entry& entry, T& out, std::string& reason) const;
    // Checks and converts a value; false (with an error line) when it is refused.
    template <class T>
    bool MakeEntry(std::string_view key, const T& value, Entry& entry) const;
    bool MakeJsonTextEntry(std::string_view key, std::string text, Entry& entry) const;
    // Changes the copy and marks the key pending; the disk is not touched.
    void Stage(std::string_view key, Entry entry);
    void StageDelete(std::string_view key);
    KeyState StateOf(std::string_view key) const;
    void Restore(std::string_view key, KeyState state);
    // Writes the key with everything else pending, in one commit.
    bool CommitKey(std::string_view key);
    bool FlushPending();
    Change ChangeOf(std::string_view key) const;
    // One SQLite transaction (a single row commits on its own), which also removes the strays
    // of its keys; the copy is not touched.
    bool WriteChanges(std::span<const Change> changes, std::string& reason);
    bool WriteRow(const Change& change, std::string& reason);
    bool RemoveStrays(std::string_view key, std::string& reason);
    bool PrepareToWrite(std::string& reason);
    bool MayWriteAgain() const;
    void ReportWriteFailure(std::string_view key, std::string_view reason);
    void ReportWrittenAtLast(std::size_t count);

    void EnsureLoaded();
    void EnsureWritable();
    void OpenDatabase();
    // Empty on success, otherwise the reason; `damaged` tells a bad file from a refused open.
    std::string TryOpen(bool& damaged);
    std::string TryOpenReadOnly(bool& damaged);
    std::string CheckAndLoad(bool& damaged, bool readOnly);
    std::string OpenFailure(int rc, bool& damaged) const;
    std::string CheckSchema(bool& damaged, bool& hasTable, bool readOnly);
    std::string LoadRows(bool& damaged);
    void ClearCopy();
    void SetAside(const std::string& reason);
    void Close();
    std::filesystem::path Companion(std::string_view suffix) const;

    std::filesystem::path _path;
    std::string _label;
    State _state = State::Unopened;
    // Opened for reading only: the folder or the file cannot be written.
    bool _readOnly = false;
    // The open failed for a reason that may pass (not a damaged file that could not be moved).
    bool _retryOpen = false;
    bool _openFailureReported = false;
    std::string _openFailure;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteExact = nullptr;
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _begin = nullptr;
    sqlite3_stmt* _commit = nullptr;
    sqlite3_stmt* _rollback = nullptr;
    Cache _cache;
    // The rows a key's next write removes besides its own text row: a key is one entry whatever
    // form its row takes, but a forged or old file may hold it as a blob or a number, and more
    // than once (SQLite tells a text from a blob of the same bytes). Each stays until a commit
    // of that key removes it.
    std::unordered_map<std::string, std::vector<RawKey>, KeyHash, std::equal_to<>> _strays;
    bool _twinsReported = false;
    // Keys whose state in the copy is not in the file yet.
    KeySet _pending;
    bool _writeFailing = false;
};

}  // namespace engine
