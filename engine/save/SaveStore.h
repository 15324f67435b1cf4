#pragma once
// The game's save files: one SQLite database per save-file name in the data folder, the default
// one being "SaveFile.es3". Names are used byte for byte as file names and must be plain names
// (no '/', '\\', NUL, "." or ".."; the store's own "SaveTransactions.db" is refused too); a
// refused name logs one error line and the call acts on an empty in-memory file, answering
// false, so nothing outside the data folder is ever touched.
// Each file keeps an in-memory copy that answers loads; saves go through to disk before they
// return and answer true once there. A write that fails stays pending and is retried with the
// next write and by RetryPending() (the runtime calls it at pause and at quit); see SaveFile.h.
// Transact() makes several writes, in any of the files, one commit. Owned by the runtime; main
// thread only; one store per data folder per process.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/save/SaveDateTime.h"
#include "engine/save/SaveFile.h"

namespace engine {

enum class TransactionResult {
    Committed,   // every write of the body is on disk, all in one commit (across files the
                 // commit lands in the transactions file first: a file that refuses its part
                 // then gets it from there later, at the latest at the next start)
    Pending,     // the commit failed: loads answer the new values, which stay pending together and
                 // reach the disk as one commit when a later write or RetryPending() succeeds
    RolledBack,  // the body answered false or one of its writes was refused: nothing changed
};

class SaveStore {
public:
    static constexpr std::string_view DefaultFileName = "SaveFile.es3";
    // Holds a transaction over several files between its commit and its arrival in each file.
    static constexpr std::string_view TransactionsFileName = "SaveTransactions.db";

    // Creates the folder when missing (a failure is logged; the files then live in memory).
    // Finishes a transaction over several files that a killed process left half-way.
    explicit SaveStore(std::filesystem::path dataDir);
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // An empty `file` is the default file. Writes answer true once on disk (inside Transact:
    // once accepted into the transaction).
    template <SaveValue T>
    bool Save(std::string_view key, const T& value, std::string_view file = {});
    bool Save(std::string_view key, const char* value, std::string_view file = {}) {
        return Save(key, std::string(value != nullptr ? value : ""), file);
    }
    bool Save(std::string_view key, std::string_view value, std::string_view file = {}) {
        return Save(key, std::string(value), file);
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
    bool DeleteKey(std::string_view key, std::string_view file = {});
    // Later loads of this file see the defaults; the next save starts a new file. Its pending
    // writes are dropped. Refused (error line, false) inside Transact.
    bool DeleteFile(std::string_view file = {});
    bool FileExists(std::string_view file = {}) { return File(file).ExistsOnDisk(); }

    // Runs `body`; every save and delete that it makes through this store, in any of its files,
    // lands in one commit: after a failure or a kill at any moment, all of them are on disk or
    // none. Loads inside the body see its writes. The body answers false to roll them all back,
    // as does a write that is refused; an exception from the body rolls back and propagates.
    // Only the store's values roll back: the caller undoes its own state on RolledBack.
    // A transaction inside another joins it: its writes commit with the outer one, it answers
    // Pending once its body succeeds, and RolledBack undoes its own writes only.
    //     const TransactionResult paid = store.Transact([&] {
    //         store.Save("CURRENCY_MAIN", balance - price, currenciesFile);
    //         return store.Save("char_purchased_skins_key", owned);
    //     });
    TransactionResult Transact(const std::function<bool()>& body);

    // Writes what failed before (each file, and each failed transaction as one commit). True
    // when nothing is left pending. Does nothing inside Transact.
    bool RetryPending();
    bool HasPending() const;

    // JSON already written as compact text by the caller (see SaveFile::SaveJsonText).
    bool SaveJsonText(std::string_view key, std::string text, std::string_view file = {});

    std::optional<RawEntry> ReadRaw(std::string_view key, std::string_view file = {}) { return File(file).ReadRaw(key); }
    bool WriteRaw(std::string_view key, int typeTag, std::string text, std::string_view file = {});
    void SetReadOnlyForTest(bool readOnly, std::string_view file = {}) { File(file).SetReadOnlyForTest(readOnly); }

    const std::filesystem::path& DataDir() const { return _dataDir; }

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    struct Undo {
        SaveFile* file = nullptr;
        std::string key;
        SaveFile::KeyState state;
    };
    struct Transaction {
        // Spelled out rather than a member initialiser: clang decides std::optional's
        // constructibility inside the enclosing class, before it sees the initialiser.
        Transaction() : refused(false) {}
        std::vector<Undo> undo;
        std::set<SaveFile*> files;
        // A write of the innermost body was refused.
        bool refused;
    };

    SaveFile& File(std::string_view name);
    // Stages one change (an entry, or a deletion when empty) and writes it unless a
    // transaction is open.
    bool Write(SaveFile& file, std::string_view key, std::optional<SaveFile::Entry> entry);
    bool Commit(std::set<SaveFile*> files);
    bool CommitThroughJournal(const std::set<SaveFile*>& files);
    // One commit of the journal, carrying along the rows of deleted files still to drop.
    bool WriteJournal(std::vector<SaveFile::Change> changes, std::string& reason);
    // Writes each file's pending entries into it, then drops the rows of the files that took
    // them from the journal, in one commit.
    void ApplyJournal(const std::vector<SaveFile*>& files);
    // Applies what every file still lacks and drops the rows left by deleted files.
    void FinishJournal();
    bool NeedsJournal(const SaveFile& file) const;
    void RollBack(std::size_t mark);
    void ReplayJournal();

    std::filesystem::path _dataDir;
    std::unordered_map<std::string, std::unique_ptr<SaveFile>, NameHash, std::equal_to<>> _files;
    // Stands in for a refused name; replaced on every such call so it always starts empty.
    std::unique_ptr<SaveFile> _scratch;

    // A commit over several files goes first to the journal (one SQLite commit, the point after
    // which it counts as done), then into each file, then its rows leave the journal. A file
    // with rows still in the journal takes every write through it, so the journal's order is
    // the file's order and replaying it is always right.
    SaveFile _journal;
    std::map<SaveFile*, std::vector<std::string>> _journalKeys;
    // Rows of deleted files that could not be dropped yet.
    std::vector<std::string> _staleJournalKeys;
    std::uint64_t _nextSequence = 1;
    // Files whose pending writes include a failed commit over several files: they reach the
    // disk together or not at all.
    std::set<SaveFile*> _linked;
    bool _journalFailing = false;
    std::optional<Transaction> _transaction;
};

// True for a name usable as a file inside the data folder.
bool IsPlainSaveFileName(std::string_view name);

}  // namespace engine
