/*
 * Keeps a set of named save files and makes writes over several of them land as one commit. A save
 * or delete finds its file through File() and reaches Write(), which stages the change and either
 * leaves it to the open transaction or commits it. Commit() lets a lone file flush itself;
 * otherwise journal rows are written first, then each file, and then the rows are dropped.
 * _journalKeys, _linked and _staleJournalKeys remember what is unfinished, and the constructor
 * replays rows left on disk.
 */
#include "engine/save/SaveStore.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/text/Excerpt.h"

namespace engine {
namespace {

// A journal row's key: "<sequence, 20 digits>/<file>/<key>". File names hold no '/'; keys may.
constexpr std::size_t SequenceDigits = 20;
// The tag of a journal row that deletes its key.
constexpr int DeletedTag = 0;

// Padding to 20 digits fits the largest 64-bit number and fixes the first '/' at index 20.
// Sequence 7, file "a.es3" and key "x/y" give "00000000000000000007/a.es3/x/y".
std::string JournalKey(std::uint64_t sequence, std::string_view file, std::string_view key) {
    char digits[SequenceDigits + 1];
    std::snprintf(digits, sizeof digits, "%020llu", static_cast<unsigned long long>(sequence));
    std::string text(digits, SequenceDigits);
    text.reserve(SequenceDigits + file.size() + key.size() + 2);
    text += '/';
    text += file;
    text += '/';
    text += key;
    return text;
}

// The views point into the parsed text, so a row is usable only while that text lives unchanged.
struct JournalRow {
    std::uint64_t sequence = 0;
    std::string_view file;
    std::string_view key;
    std::string_view journalKey;
};

// Splits at the first '/' after the digits, so later slashes belong to the key. After false the
// row may be partly filled.
bool ParseJournalKey(std::string_view text, JournalRow& row) {
    if (text.size() < SequenceDigits + 2 || text[SequenceDigits] != '/') return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + SequenceDigits, row.sequence);
    if (ec != std::errc{} || end != text.data() + SequenceDigits) return false;
    const std::string_view rest = text.substr(SequenceDigits + 1);
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return false;
    row.file = rest.substr(0, slash);
    row.key = rest.substr(slash + 1);
    row.journalKey = text;
    return IsPlainSaveFileName(row.file) && row.file != SaveStore::TransactionsFileName;
}

std::string FileName(const SaveFile& file) { return file.Path().filename().string(); }

}  // namespace

bool IsPlainSaveFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The length 3 is given because the set ends in NUL, which would otherwise cut the literal
    // short.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

SaveStore::SaveStore(std::filesystem::path dataDir)
    : _dataDir(std::move(dataDir)),
      _journal(_dataDir / std::string(TransactionsFileName),
               "Save transactions file '" + std::string(TransactionsFileName) + "'") {
    std::error_code ec;
    std::filesystem::create_directories(_dataDir, ec);
    if (ec) LogError("Save folder '" + _dataDir.string() + "' cannot be created (" + ec.message() + ")");
    ReplayJournal();
}

SaveStore::~SaveStore() = default;

// Files are held by unique_ptr, so their addresses survive growth of _files; _journalKeys, _linked
// and the undo list keep plain pointers to them.
SaveFile& SaveStore::File(std::string_view name) {
    if (name.empty()) name = DefaultFileName;
    if (const auto it = _files.find(name); it != _files.end()) return *it->second;
    if (!IsPlainSaveFileName(name) || name == TransactionsFileName) {
        LogError("Save file name '" + Printable(name, 80) + "' is refused (" +
                 (name == TransactionsFileName ? "the store keeps its transactions there"
                                               : "it must be a plain file name") +
                 "); the call acts on an empty in-memory file");
        _scratch = std::make_unique<SaveFile>(std::filesystem::path(), "Save file '" + Printable(name, 80) + "'");
        return *_scratch;
    }
    auto file = std::make_unique<SaveFile>(_dataDir / std::string(name), "Save file '" + std::string(name) + "'");
    return *_files.emplace(std::string(name), std::move(file)).first->second;
}

// A value that yields no entry stages nothing but marks an open transaction refused, so Transact()
// rolls back even when the body ignores the false.
template <SaveValue T>
bool SaveStore::Save(std::string_view key, const T& value, std::string_view file) {
    SaveFile& target = File(file);
    SaveFile::Entry entry;
    if (!target.MakeEntry(key, value, entry)) {
        if (_transaction) _transaction->refused = true;
        return false;
    }
    return Write(target, key, std::move(entry));
}

template bool SaveStore::Save<bool>(std::string_view, const bool&, std::string_view);
template bool SaveStore::Save<int>(std::string_view, const int&, std::string_view);
template bool SaveStore::Save<std::int64_t>(std::string_view, const std::int64_t&, std::string_view);
template bool SaveStore::Save<float>(std::string_view, const float&, std::string_view);
template bool SaveStore::Save<double>(std::string_view, const double&, std::string_view);
template bool SaveStore::Save<std::string>(std::string_view, const std::string&, std::string_view);
template bool SaveStore::Save<nlohmann::json>(std::string_view, const nlohmann::json&, std::string_view);
template bool SaveStore::Save<SaveDateTime>(std::string_view, const SaveDateTime&, std::string_view);

bool SaveStore::SaveJsonText(std::string_view key, std::string text, std::string_view file) {
    SaveFile& target = File(file);
    SaveFile::Entry entry;
    if (!target.MakeJsonTextEntry(key, std::move(text), entry)) {
        if (_transaction) _transaction->refused = true;
        return false;
    }
    return Write(target, key, std::move(entry));
}

bool SaveStore::WriteRaw(std::string_view key, int typeTag, std::string text, std::string_view file) {
    SaveFile::Entry entry;
    entry.typeTag = typeTag;
    entry.value = std::move(text);
    return Write(File(file), key, std::move(entry));
}

bool SaveStore::DeleteKey(std::string_view key, std::string_view file) {
    SaveFile& target = File(file);
    target.EnsureLoaded();
    if (&target != _scratch.get() && !target.KeyExists(key) && !target._pending.contains(key)) return true;
    return Write(target, key, std::nullopt);
}

bool SaveStore::Write(SaveFile& file, std::string_view key, std::optional<SaveFile::Entry> entry) {
    if (&file == _scratch.get()) {
        if (_transaction) _transaction->refused = true;
        return false;
    }
    // Loaded first, so that what an undo restores is the entry as the file holds it.
    file.EnsureLoaded();
    // StateOf() has to be read before the staging below, or an undo would restore the new value.
    if (_transaction) _transaction->undo.push_back(Undo{&file, std::string(key), file.StateOf(key)});
    if (entry) file.Stage(key, std::move(*entry));
    else file.StageDelete(key);
    if (_transaction) {
        file._pending.emplace(key);
        _transaction->files.insert(&file);
        return true;
    }
    if (!NeedsJournal(file)) return file.CommitKey(key);
    file._pending.emplace(key);
    return Commit({&file});
}

bool SaveStore::DeleteFile(std::string_view name) {
    SaveFile& target = File(name);
    if (_transaction) {
        LogError(target.Label() + " cannot be deleted inside a transaction; the transaction is rolled back");
        _transaction->refused = true;
        return false;
    }
    if (&target == _scratch.get()) return false;
    const bool removed = target.Delete();
    _linked.erase(&target);
    if (const auto it = _journalKeys.find(&target); it != _journalKeys.end()) {
        // Replayed after a restart, these rows would bring the deleted values back.
        _staleJournalKeys.insert(_staleJournalKeys.end(), it->second.begin(), it->second.end());
        _journalKeys.erase(it);
        std::string reason;
        // The empty list still writes, because WriteJournal() adds the stale keys itself. A
        // failure here does not change the answer.
        if (!WriteJournal({}, reason))
            LogError(_journal.Label() + ": the rows of deleted " + target.Label() + " could not be dropped (" + reason +
                     "); retried with the next transaction");
    }
    return removed;
}

// Nested calls share one Transaction, and each marks the undo size at its start. If the outer body
// made 2 writes and the inner one 3, an inner rollback shrinks the list from 5 to 2.
TransactionResult SaveStore::Transact(const std::function<bool()>& body) {
    const bool outermost = !_transaction;
    // Assigned, not emplaced: clang 14 takes the struct for one without a default constructor
    // (its member initializer sits inside the unfinished class), and emplace() asks for one.
    if (outermost) _transaction = Transaction{};
    const std::size_t mark = _transaction->undo.size();
    // Cleared for this body and put back afterwards, so an inner refusal does not roll back the
    // outer body, and an earlier outer refusal is not forgotten.
    const bool outerRefused = std::exchange(_transaction->refused, false);
    bool keep = false;
    try {
        keep = body && body();
    } catch (...) {
        RollBack(mark);
        if (outermost) _transaction.reset();
        else _transaction->refused = outerRefused;
        throw;
    }
    keep = keep && !_transaction->refused;
    _transaction->refused = outerRefused;
    if (!keep) {
        RollBack(mark);
        if (outermost) _transaction.reset();
        return TransactionResult::RolledBack;
    }
    if (!outermost) return TransactionResult::Pending;
    // From here nothing is rolled back: the undo list goes with the transaction, and a failed
    // commit leaves its values pending.
    std::set<SaveFile*> files = std::move(_transaction->files);
    _transaction.reset();
    return Commit(std::move(files)) ? TransactionResult::Committed : TransactionResult::Pending;
}

// Goes newest first, because a key written twice has two entries and the older must win. For 5,
// then 7, then 9, the list holds 5 and 7; restoring 7 and then 5 ends at the starting value.
void SaveStore::RollBack(std::size_t mark) {
    std::vector<Undo>& undo = _transaction->undo;
    while (undo.size() > mark) {
        Undo& last = undo.back();
        last.file->Restore(last.key, std::move(last.state));
        undo.pop_back();
    }
}

// True while older work of the file is unfinished. With gold=1 still in the journal and gold=2
// written directly to the file, a replay would put 1 back.
bool SaveStore::NeedsJournal(const SaveFile& file) const {
    SaveFile* const key = const_cast<SaveFile*>(&file);
    return _journalKeys.contains(key) || _linked.contains(key);
}

// Takes the set by value because RetryPending() passes _linked, which CommitThroughJournal()
// changes while it walks the set.
bool SaveStore::Commit(std::set<SaveFile*> files) {
    if (std::any_of(files.begin(), files.end(), [&](SaveFile* file) { return _linked.contains(file); }))
        files.insert(_linked.begin(), _linked.end());
    // A file with journal rows stays even with nothing pending, so that ApplyJournal() can drop
    // those rows.
    std::erase_if(files, [&](SaveFile* file) { return !file->HasPending() && !_journalKeys.contains(file); });
    if (files.empty()) return true;
    if (files.size() == 1 && !NeedsJournal(**files.begin())) return (*files.begin())->FlushPending();
    return CommitThroughJournal(files);
}

bool SaveStore::CommitThroughJournal(const std::set<SaveFile*>& files) {
    // In a change list a null entry removes the journal row itself, so a deleted save key needs a
    // real row with its own tag.
    const SaveFile::Entry deleted{DeletedTag};
    std::vector<std::string> keys;
    // This loop and the two below walk files and _pending in the same order, which pairs
    // keys[next] with the right entry.
    for (SaveFile* file : files)
        for (const std::string& key : file->_pending) keys.push_back(JournalKey(_nextSequence, FileName(*file), key));
    if (!keys.empty()) {
        std::vector<SaveFile::Change> rows;
        rows.reserve(keys.size());
        std::size_t next = 0;
        for (SaveFile* file : files) {
            for (const std::string& key : file->_pending) {
                const SaveFile::Change change = file->ChangeOf(key);
                rows.push_back(SaveFile::Change{keys[next++], change.entry != nullptr ? change.entry : &deleted});
            }
            // The new rows hold all that the file still lacks, so they replace its older rows in
            // the same commit: a file that keeps refusing writes does not grow the journal.
            if (const auto it = _journalKeys.find(file); it != _journalKeys.end() && file->HasPending())
                for (const std::string& key : it->second) rows.push_back(SaveFile::Change{key, nullptr});
        }
        std::string reason;
        if (!WriteJournal(std::move(rows), reason)) {
            // Binds the files together, so that a later commit touching one of them retries them
            // all.
            for (SaveFile* file : files)
                if (file->HasPending()) _linked.insert(file);
            if (!_journalFailing) {
                _journalFailing = true;
                std::set<std::string> sorted;
                for (SaveFile* file : files) sorted.insert(FileName(*file));
                std::string names;
                for (const std::string& name : sorted) names += (names.empty() ? "'" : ", '") + name + "'";
                LogError("Save store: a commit over " + names + " could not be written to '" + std::string(TransactionsFileName) +
                         "' (" + reason + "); its values are kept pending and reach the disk together or not at all");
            }
            return false;
        }
        // Raised only after success, so a retry of a failed commit uses the same number.
        ++_nextSequence;
        if (_journalFailing) {
            _journalFailing = false;
            LogInfo("Save store: the pending commit over several files is written at last");
        }
        next = 0;
        for (SaveFile* file : files) {
            _linked.erase(file);
            // A file without pending writes got no new rows and kept its old ones, so its key list
            // must stay as it is.
            if (!file->HasPending()) continue;
            std::vector<std::string>& fileKeys = _journalKeys[file];
            fileKeys.clear();
            for (std::size_t i = 0; i < file->_pending.size(); ++i) fileKeys.push_back(std::move(keys[next++]));
        }
        SaveFile::CommitStep("journal written");
    }
    ApplyJournal(std::vector<SaveFile*>(files.begin(), files.end()));
    return true;
}

// Each file is flushed before its rows are dropped. A kill in between leaves rows to replay,
// whereas the opposite order could lose values.
void SaveStore::ApplyJournal(const std::vector<SaveFile*>& files) {
    std::vector<SaveFile::Change> drops;
    std::vector<SaveFile*> applied;
    for (SaveFile* file : files) {
        const auto it = _journalKeys.find(file);
        // A file that refuses the rows keeps them pending (its own error line says so); they
        // are safe in the journal and replayed at the next start.
        if (it == _journalKeys.end() || !file->FlushPending()) continue;
        SaveFile::CommitStep("file written");
        applied.push_back(file);
        for (const std::string& key : it->second) drops.push_back(SaveFile::Change{key, nullptr});
    }
    std::string reason;
    // Rows that stay are written into their file again later, which is harmless: until they go,
    // every write to the file passes through the journal after them.
    if (drops.empty() || !WriteJournal(std::move(drops), reason)) return;
    // Erased only once the rows are gone, because being listed here is what sends the file's
    // writes through the journal.
    for (SaveFile* file : applied) _journalKeys.erase(file);
    SaveFile::CommitStep("journal cleared");
}

void SaveStore::FinishJournal() {
    std::vector<SaveFile*> bound;
    for (const auto& [file, keys] : _journalKeys) bound.push_back(file);
    ApplyJournal(bound);
    // Still filled when there was nothing to apply or the write failed. The result can be ignored,
    // since the keys stay listed until a write succeeds.
    if (!_staleJournalKeys.empty()) {
        std::string reason;
        WriteJournal({}, reason);
    }
}

// Stale keys ride along with each journal write and are forgotten only when it succeeds. With
// nothing to write it answers true and leaves the journal alone.
bool SaveStore::WriteJournal(std::vector<SaveFile::Change> changes, std::string& reason) {
    for (const std::string& key : _staleJournalKeys) changes.push_back(SaveFile::Change{key, nullptr});
    if (changes.empty()) return true;
    if (!_journal.PrepareToWrite(reason) || !_journal.WriteChanges(changes, reason)) return false;
    _staleJournalKeys.clear();
    return true;
}

// Linked files go first as one commit, then rows left in the journal, then plain pending writes.
// The last loop skips files that still need the journal, since flushing one alone could split a
// shared commit.
bool SaveStore::RetryPending() {
    if (_transaction) return false;
    if (!_linked.empty()) Commit(_linked);
    FinishJournal();
    for (const auto& [name, file] : _files)
        if (file->HasPending() && !NeedsJournal(*file)) file->FlushPending();
    return !HasPending();
}

bool SaveStore::HasPending() const {
    if (!_journalKeys.empty() || !_staleJournalKeys.empty()) return true;
    return std::any_of(_files.begin(), _files.end(), [](const auto& named) { return named.second->HasPending(); });
}

void SaveStore::ReplayJournal() {
    if (!_journal.ExistsOnDisk()) return;
    _journal.EnsureLoaded();
    if (_journal._cache.empty()) return;
    // Both halves of a pair point into _journal._cache, so the cache must stay unchanged until the
    // loop below has copied them out.
    std::vector<std::pair<JournalRow, const SaveFile::Entry*>> rows;
    for (const auto& [key, entry] : _journal._cache) {
        JournalRow row;
        if (ParseJournalKey(key, row)) rows.emplace_back(row, &entry);
        else _staleJournalKeys.push_back(key);
    }
    if (!_staleJournalKeys.empty())
        LogError(_journal.Label() + ": " + std::to_string(_staleJournalKeys.size()) +
                 " unreadable row(s) are dropped");
    // Later commits overwrite earlier ones, as they did when they were made.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first.sequence < b.first.sequence; });
    for (const auto& [row, entry] : rows) {
        // Staged directly, because Write() would journal the rows again. With gold=10 under
        // sequence 4 and gold=15 under 6, the copy ends at 15 and both rows are listed for
        // dropping.
        SaveFile& file = File(row.file);
        file.EnsureLoaded();
        if (entry->typeTag == DeletedTag) file.StageDelete(row.key);
        else file.Stage(row.key, SaveFile::Entry{entry->typeTag, entry->value});
        file._pending.emplace(row.key);
        _journalKeys[&file].emplace_back(row.journalKey);
        // New commits must sort after rows that may stay in the journal: after 4 and 6 the next
        // number is 7.
        _nextSequence = std::max(_nextSequence, row.sequence + 1);
    }
    if (!rows.empty())
        LogInfo("Save store: writing " + std::to_string(rows.size()) + (rows.size() == 1 ? " entry" : " entries") +
                " of a commit over several files that was cut short");
    FinishJournal();
    // The rows live on in _journalKeys and in the files' copies.
    _journal._cache.clear();
}

}  // namespace engine
