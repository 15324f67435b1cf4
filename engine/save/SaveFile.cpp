/*
 * Keeps typed key-value entries in an SQLite file behind an in-memory copy. The first use opens
 * the file, checks it and reads its rows into _cache; loads are answered from there, while a save
 * or delete changes the copy first and then the row. Keys whose write failed stay in _pending and
 * are committed together by the next write or retry. _state, _readOnly and _retryOpen decide
 * whether a write may reopen the file, which reloads the copy and puts the pending keys back over
 * it. A damaged file is renamed aside and a new one started.
 */
#include "engine/save/SaveFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <type_traits>

#include "engine/log/Log.h"
#include "engine/save/SavedJson.h"
#include "engine/text/Excerpt.h"

namespace engine {
namespace {

// Long enough to ride out a checkpoint by another connection to the same file, short enough
// that a stuck lock costs one frame hitch rather than a hang.
constexpr int BusyTimeoutMs = 100;
// Bounds the search for a free ".damaged-N" name in SetAside. Once 1000 names are taken, the
// damaged file stays where it is and the store runs from memory.
constexpr int MaxDamagedCopies = 1000;

// MakeEntry writes this tag and Decode compares against it, so both sides agree on a type. The
// last branch takes whatever is left as a date-time, so a new value type needs its own branch
// before it.
template <class T>
constexpr SaveType TagOf() {
    if constexpr (std::is_same_v<T, bool>) return SaveType::Bool;
    else if constexpr (std::is_same_v<T, int>) return SaveType::Int32;
    else if constexpr (std::is_same_v<T, std::int64_t>) return SaveType::Int64;
    else if constexpr (std::is_same_v<T, float>) return SaveType::Float;
    else if constexpr (std::is_same_v<T, double>) return SaveType::Double;
    else if constexpr (std::is_same_v<T, std::string>) return SaveType::String;
    else if constexpr (std::is_same_v<T, nlohmann::json>) return SaveType::Json;
    else return SaveType::DateTime;
}

// Works as a range test, so it holds only while Bool is the lowest and DateTime the highest tag.
// Decode uses it to tell an entry of another type from one that cannot be understood.
bool IsKnownTag(int tag) { return tag >= static_cast<int>(SaveType::Bool) && tag <= static_cast<int>(SaveType::DateTime); }

// The tag is a plain integer read from the file, so it may match no case; it is then named by its
// number.
std::string TypeName(int tag) {
    switch (static_cast<SaveType>(tag)) {
        case SaveType::Bool: return "bool";
        case SaveType::Int32: return "int32";
        case SaveType::Int64: return "int64";
        case SaveType::Float: return "float";
        case SaveType::Double: return "double";
        case SaveType::String: return "string";
        case SaveType::Json: return "json";
        case SaveType::DateTime: return "date-time";
    }
    return "unknown type " + std::to_string(tag);
}

// Numeric covers SQLite's integer, real and numeric affinities together, since CheckSchema only
// needs to know whether a column leaves values alone, turns them into text or turns them into
// numbers.
enum class Affinity { Text, Blob, Numeric };

// How SQLite converts what a column of this declared type is given.
Affinity AffinityOf(std::string type) {
    for (char& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto has = [&](std::string_view part) { return type.find(part) != std::string::npos; };
    // The order of the tests follows SQLite's own rules, where "INT" wins first. "VARCHAR(20)" is
    // Text, "POINT" is Numeric because it contains "INT", and names that match nothing, such as
    // "REAL", are Numeric too.
    if (has("INT")) return Affinity::Numeric;
    if (has("CHAR") || has("CLOB") || has("TEXT")) return Affinity::Text;
    if (has("BLOB") || type.empty()) return Affinity::Blob;
    return Affinity::Numeric;
}

// CheckAndLoad turns extended result codes on, and these keep the primary code in the low byte:
// 267 & 0xff is 11, SQLITE_CORRUPT. Only these three codes lead to the file being set aside; a
// lock or an I/O error leaves it in place.
bool IsDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// The whole text must be used up: "12" passes, while "12x", " 12", "+12" and an empty text fail,
// as does a number beyond 64 bits. After a failure out may still have been written ("12x" leaves
// 12), so callers must go by the answer.
bool ParseWhole(std::string_view text, std::int64_t& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end && !text.empty();
}

// Follows the same whole-text rule and does not depend on the locale. It accepts "inf" and "nan",
// which AsReal refuses afterwards.
bool ParseReal(std::string_view text, double& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end && !text.empty();
}

// Gives the shortest text that reads back as the same double, so 0.1 comes out as "0.1" and not as
// a long tail of digits.
std::string RealText(double value) {
    char buffer[64];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc{} ? std::string(buffer, ptr) : std::string();
}

// Steps once; false (with rc holding the final code) when no row came back.
bool StepRow(sqlite3_stmt* statement, int& rc) {
    // A row is turned into SQLITE_OK so that loops of the form rc == SQLITE_OK && StepRow(...) go
    // on. A scan that ran to its end leaves SQLITE_DONE, so callers treat other codes after the
    // loop as errors.
    const int step = sqlite3_step(statement);
    rc = step == SQLITE_ROW ? SQLITE_OK : step;
    return step == SQLITE_ROW;
}

// A column as the copy keeps it: a text in UTF-8 whatever the file's encoding, a blob byte for
// byte, a number as SQLite writes it as text.
std::string ColumnBytes(sqlite3_stmt* statement, int column) {
    // The type is asked before the value is read, because reading a column as text may convert it
    // and its type is then no longer reliable.
    const bool blob = sqlite3_column_type(statement, column) == SQLITE_BLOB;
    const void* bytes = blob ? sqlite3_column_blob(statement, column) : sqlite3_column_text(statement, column);
    // The size is asked after the bytes: it then counts the converted UTF-8 text. A NULL column or
    // an empty blob gives a null pointer and ends up as an empty string.
    const int size = sqlite3_column_bytes(statement, column);
    return bytes != nullptr ? std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size)) : std::string();
}

// Accepts an integer, or a text that is one in full, as WriteRaw stores it. A double is refused
// even when it has no fraction, such as 3.0. The reason is filled only on failure.
template <class Stored>
bool AsWhole(const Stored& value, std::int64_t& out, std::string& reason) {
    if (const auto* whole = std::get_if<std::int64_t>(&value)) {
        out = *whole;
        return true;
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        if (ParseWhole(*text, out)) return true;
        reason = Excerpt(*text) + " is not a whole number";
        return false;
    }
    reason = std::holds_alternative<double>(value) ? "a fraction where a whole number belongs" : "no value";
    return false;
}

// Also takes an integer or a numeric text for a real entry. An integer beyond 2^53 may be rounded
// by the conversion, since a double has 53 bits of precision.
template <class Stored>
bool AsReal(const Stored& value, double& out, std::string& reason) {
    if (const auto* real = std::get_if<double>(&value)) {
        out = *real;
    } else if (const auto* whole = std::get_if<std::int64_t>(&value)) {
        out = static_cast<double>(*whole);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        if (!ParseReal(*text, out)) {
            reason = Excerpt(*text) + " is not a number";
            return false;
        }
    } else {
        reason = "no value";
        return false;
    }
    if (!std::isfinite(out)) {
        reason = "not a finite number";
        return false;
    }
    return true;
}

// A path as the path of a "file:" URI.
std::string UriPath(const std::filesystem::path& path) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string uri;
    // Works byte by byte, high half first: a space (0x20) becomes "%20", and a two-byte UTF-8
    // letter becomes two escapes. Without this, a '?' or '#' in a folder name would end the path
    // early and a '%' would be read as an escape.
    for (const char c : path.string()) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += c;
        } else {
            uri += '%';
            uri += Hex[byte >> 4];
            uri += Hex[byte & 0xF];
        }
    }
    return uri;
}

// One hook serves all SaveFile objects in the process; it is created on first use and an empty
// function means there is none.
std::function<void(std::string_view)>& StepHook() {
    static std::function<void(std::string_view)> hook;
    return hook;
}

}  // namespace

// The raw keys come from sqlite3_value_dup, whose copies belong to the caller and must be released
// with this call.
void SaveFile::RawKeyFree::operator()(sqlite3_value* value) const { sqlite3_value_free(value); }

// Touches no file; EnsureLoaded opens it on first use. An empty path makes a store that lives in
// memory only, whose saves answer false but can still be loaded.
SaveFile::SaveFile(std::filesystem::path path, std::string label) : _path(std::move(path)), _label(std::move(label)) {}

// Closes the handles and nothing more: keys still pending are not written here, so RetryPending
// has to be called first if they are to reach the disk.
SaveFile::~SaveFile() { Close(); }

// Types are not converted into each other: an entry saved as int and read as int64 is a
// TypeMismatch. The output is assigned only when the answer is Ok, and the reason is filled only
// for Malformed.
template <class T>
LoadResult SaveFile::Decode(const Entry& entry, T& out, std::string& reason) const {
    if (entry.typeTag != static_cast<int>(TagOf<T>())) {
        if (IsKnownTag(entry.typeTag)) return LoadResult::TypeMismatch;
        reason = "unknown type tag " + std::to_string(entry.typeTag);
        return LoadResult::Malformed;
    }
    if constexpr (std::is_same_v<T, bool>) {
        std::int64_t whole = 0;
        if (!AsWhole(entry.value, whole, reason)) return LoadResult::Malformed;
        if (whole != 0 && whole != 1) {
            reason = std::to_string(whole) + " is not a bool";
            return LoadResult::Malformed;
        }
        out = whole == 1;
    } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, std::int64_t>) {
        std::int64_t whole = 0;
        if (!AsWhole(entry.value, whole, reason)) return LoadResult::Malformed;
        // An entry tagged int that holds 3000000000 is refused here, being above 2147483647,
        // instead of wrapping to a negative number. For a 64-bit target the test cannot fail.
        if (whole < std::numeric_limits<T>::min() || whole > std::numeric_limits<T>::max()) {
            reason = std::to_string(whole) + " is out of range";
            return LoadResult::Malformed;
        }
        out = static_cast<T>(whole);
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        double real = 0;
        if (!AsReal(entry.value, real, reason)) return LoadResult::Malformed;
        // A float entry holding 1e39 stops here, as the largest float is about 3.4e38. For a
        // double the test cannot fail, since AsReal has already refused infinities.
        if (std::abs(real) > std::numeric_limits<T>::max()) {
            reason = "out of range";
            return LoadResult::Malformed;
        }
        out = static_cast<T>(real);
    } else if constexpr (std::is_same_v<T, std::string>) {
        const auto* text = std::get_if<std::string>(&entry.value);
        if (text == nullptr) {
            reason = "not a text";
            return LoadResult::Malformed;
        }
        out = *text;
    } else if constexpr (std::is_same_v<T, nlohmann::json>) {
        // The parsed document is kept on the entry, so the text is parsed on the first good load
        // and later loads copy the result. Stage replaces the whole entry, so a new text cannot
        // meet an old document.
        if (!entry.json) {
            const auto* text = std::get_if<std::string>(&entry.value);
            if (text == nullptr) {
                reason = "not a JSON text";
                return LoadResult::Malformed;
            }
            // A forged file nested a million levels deep must not reach the recursive parser.
            if (savedjson::TextDepth(*text) > savedjson::MaxDepth) {
                reason = "JSON nested deeper than " + std::to_string(savedjson::MaxDepth) + " levels";
                return LoadResult::Malformed;
            }
            try {
                // The pointer is set only once parsing has succeeded; a text that fails leaves it
                // empty and is parsed again by the next load.
                entry.json = std::make_shared<const nlohmann::json>(nlohmann::json::parse(*text));
            } catch (const nlohmann::json::exception& error) {
                // Also what a number beyond a double ("1e400") or bad UTF-8 throws.
                reason = "not valid JSON: " + ExceptionText(error);
                return LoadResult::Malformed;
            } catch (const std::exception& error) {
                reason = ExceptionText(error);
                return LoadResult::Malformed;
            }
        }
        out = *entry.json;
    } else {
        std::int64_t ticks = 0;
        if (!AsWhole(entry.value, ticks, reason)) return LoadResult::Malformed;
        if (ticks < 0 || ticks > SaveDateTime::MaxTicks) {
            reason = "date-time ticks " + std::to_string(ticks) + " out of range";
            return LoadResult::Malformed;
        }
        out = SaveDateTime{ticks};
    }
    return LoadResult::Ok;
}

void SaveFile::SetCommitStepHookForTest(std::function<void(std::string_view step)> hook) { StepHook() = std::move(hook); }

// WriteChanges calls this after each row while its transaction is open, so a hook can act when
// rows are written but not yet committed. With no hook set it does nothing.
void SaveFile::CommitStep(std::string_view step) {
    if (const auto& hook = StepHook()) hook(step);
}

// Builds an entry without touching the copy or the file, so a refusal leaves both as they were.
// Smaller types are widened, int and bool to a 64-bit integer and float to double, and Decode
// narrows them again.
template <class T>
bool SaveFile::MakeEntry(std::string_view key, const T& value, Entry& entry) const {
    entry.typeTag = static_cast<int>(TagOf<T>());
    if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        if (!std::isfinite(value)) {
            LogError(_label + ": refused to save a non-finite number under " + Excerpt(key, 80) +
                     "; the stored value stays");
            return false;
        }
        // A double holds any float exactly, so the value that Decode narrows back is the float
        // that was saved.
        entry.value = static_cast<double>(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        entry.value = std::int64_t{value ? 1 : 0};
    } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, std::int64_t>) {
        entry.value = std::int64_t{value};
    } else if constexpr (std::is_same_v<T, std::string>) {
        entry.value = value;
    } else if constexpr (std::is_same_v<T, nlohmann::json>) {
        // What a load would refuse or read back otherwise is refused here, so the run that saves
        // a value and every later run read the same thing.
        std::string refusal = savedjson::ValueRefusal(value);
        if (refusal.empty()) {
            try {
                // Writes compact JSON with non-ASCII characters left as UTF-8; the strict handler
                // throws on bad UTF-8 instead of replacing it. The document is kept beside the
                // text, so a load in this run needs no parse.
                entry.value = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
                entry.json = std::make_shared<const nlohmann::json>(value);
            } catch (const std::exception& error) {
                refusal = "it is not valid UTF-8: " + ExceptionText(error);
            }
        }
        if (!refusal.empty()) {
            LogError(_label + ": refused to save " + Excerpt(key, 80) + " as JSON (" + refusal +
                     "); the stored value stays");
            return false;
        }
    } else {
        if (value.ticks < 0 || value.ticks > SaveDateTime::MaxTicks) {
            LogError(_label + ": refused to save an out-of-range date-time under " + Excerpt(key, 80) +
                     "; the stored value stays");
            return false;
        }
        entry.value = value.ticks;
    }
    return true;
}

// Keeps the text as given instead of writing it out anew. No parsed document is attached, so the
// first load as JSON parses it.
bool SaveFile::MakeJsonTextEntry(std::string_view key, std::string text, Entry& entry) const {
    if (const std::string refusal = savedjson::TextRefusal(text); !refusal.empty()) {
        LogError(_label + ": refused to save " + Excerpt(key, 80) + " as JSON (" + refusal + "); the stored value stays");
        return false;
    }
    entry.typeTag = static_cast<int>(SaveType::Json);
    entry.value = std::move(text);
    return true;
}

// A false answer has two meanings. If the value was refused, nothing changed; if the write failed,
// the copy already holds the new value, loads serve it, and a store with a path keeps the key
// pending.
template <SaveValue T>
bool SaveFile::Save(std::string_view key, const T& value) {
    Entry entry;
    if (!MakeEntry(key, value, entry)) return false;
    Stage(key, std::move(entry));
    return CommitKey(key);
}

// Leaves out untouched unless the answer is Ok. It logs nothing and does not mark the entry as
// reported, so a later Load still can.
template <SaveValue T>
LoadResult SaveFile::TryLoad(std::string_view key, T& out) {
    EnsureLoaded();
    const auto it = _cache.find(key);
    if (it == _cache.end()) return LoadResult::Missing;
    std::string reason;
    T value{};
    const LoadResult result = Decode(it->second, value, reason);
    if (result == LoadResult::Ok) out = std::move(value);
    return result;
}

template <SaveValue T>
T SaveFile::Load(std::string_view key, const T& defaultValue) {
    EnsureLoaded();
    const auto it = _cache.find(key);
    if (it == _cache.end()) return defaultValue;
    std::string reason;
    T value{};
    const LoadResult result = Decode(it->second, value, reason);
    if (result == LoadResult::Ok) return value;
    const Entry& entry = it->second;
    // The flag lives on the entry, so a value read every frame is reported once. Saving the key or
    // reloading the file makes a new entry, which may be reported again.
    if (!entry.reported) {
        entry.reported = true;
        if (result == LoadResult::TypeMismatch) {
            LogError(_label + ": entry " + Excerpt(key, 80) + " holds " + TypeName(entry.typeTag) +
                     " but was read as " + TypeName(static_cast<int>(TagOf<T>())) + "; the default applies");
        } else {
            LogError(_label + ": entry " + Excerpt(key, 80) + " is malformed (" + reason +
                     "); the default applies");
        }
    }
    return defaultValue;
}

// The templates are defined in this file, so other files can link only against the types listed
// below. A new type needs a line here as well as its branches in TagOf, MakeEntry and Decode.
#define ENGINE_SAVE_INSTANTIATE(T)                                          \
    template bool SaveFile::MakeEntry<T>(std::string_view, const T&, Entry&) const; \
    template bool SaveFile::Save<T>(std::string_view, const T&);          \
    template T SaveFile::Load<T>(std::string_view, const T&);             \
    template LoadResult SaveFile::TryLoad<T>(std::string_view, T&);
ENGINE_SAVE_INSTANTIATE(bool)
ENGINE_SAVE_INSTANTIATE(int)
ENGINE_SAVE_INSTANTIATE(std::int64_t)
ENGINE_SAVE_INSTANTIATE(float)
ENGINE_SAVE_INSTANTIATE(double)
ENGINE_SAVE_INSTANTIATE(std::string)
ENGINE_SAVE_INSTANTIATE(nlohmann::json)
ENGINE_SAVE_INSTANTIATE(SaveDateTime)
#undef ENGINE_SAVE_INSTANTIATE

bool SaveFile::KeyExists(std::string_view key) {
    // Answers from the copy, so a key whose write is still pending counts as present, and so does
    // one whose value is malformed.
    EnsureLoaded();
    return _cache.find(key) != _cache.end();
}

bool SaveFile::DeleteKey(std::string_view key) {
    EnsureLoaded();
    const auto it = _cache.find(key);
    // A key found nowhere needs no write, and the answer is then true if the store has a file. A
    // pending key must still go on: after a failed delete it has left the copy while its row is
    // still on disk.
    if (it == _cache.end() && !_pending.contains(key)) return !_path.empty();
    StageDelete(key);
    return CommitKey(key);
}

bool SaveFile::Delete() {
    // The connection is closed before its files go. Dropping the pending keys as well keeps values
    // from before the deletion out of the next file.
    Close();
    ClearCopy();
    _pending.clear();
    _readOnly = false;
    if (_path.empty()) return false;
    // The next use looks at the disk again: with the files gone it finds the store absent, and the
    // next save creates a new one.
    _state = State::Unopened;
    bool removed = true;
    for (const std::filesystem::path& file : {_path, Companion("-wal"), Companion("-shm"), Companion("-journal")}) {
        std::error_code ec;
        // std::filesystem::remove would also delete an empty folder, so folders are refused first.
        // symlink_status looks at a link itself, so a link to a folder is not taken for one and
        // the link is removed.
        if (std::filesystem::is_directory(std::filesystem::symlink_status(file, ec))) {
            LogError(_label + ": could not delete '" + file.filename().string() + "' (it is a folder)");
            removed = false;
            continue;
        }
        // A missing file is not an error here, so absent companions do not count as failures.
        std::filesystem::remove(file, ec);
        if (ec) {
            LogError(_label + ": could not delete '" + file.filename().string() + "' (" + ec.message() + ")");
            removed = false;
        }
    }
    // What is in the way now was in the way before: its failures are not reported again.
    if (removed) {
        _writeFailing = false;
        _openFailureReported = false;
    }
    return removed;
}

// Looks only for the database file and opens nothing. Values that are still pending do not make it
// true, and a failed look-up answers false.
bool SaveFile::ExistsOnDisk() const {
    std::error_code ec;
    return !_path.empty() && std::filesystem::exists(_path, ec);
}

bool SaveFile::RetryPending() {
    EnsureLoaded();
    return FlushPending();
}

// Reads the row from the open file and not from the copy, so it shows what is on disk even while a
// newer value is pending. Without an open file or a prepared statement, it falls back to the copy.
std::optional<RawEntry> SaveFile::ReadRaw(std::string_view key) {
    EnsureLoaded();
    const auto textOf = [](const Stored& value) -> std::string {
        if (const auto* whole = std::get_if<std::int64_t>(&value)) return std::to_string(*whole);
        if (const auto* real = std::get_if<double>(&value)) return RealText(*real);
        if (const auto* text = std::get_if<std::string>(&value)) return *text;
        return {};
    };
    if (_state != State::Open || _select == nullptr) {
        const auto it = _cache.find(key);
        if (it == _cache.end()) return std::nullopt;
        return RawEntry{it->second.typeTag, textOf(it->second.value)};
    }
    sqlite3_bind_text(_select, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    std::optional<RawEntry> raw;
    if (sqlite3_step(_select) == SQLITE_ROW) {
        raw.emplace();
        raw->typeTag = sqlite3_column_int(_select, 0);
        switch (sqlite3_column_type(_select, 1)) {
            case SQLITE_INTEGER: raw->text = textOf(Stored{std::int64_t{sqlite3_column_int64(_select, 1)}}); break;
            case SQLITE_FLOAT: raw->text = textOf(Stored{sqlite3_column_double(_select, 1)}); break;
            case SQLITE_NULL: break;
            default: raw->text = ColumnBytes(_select, 1);
        }
    }
    // The reset ends the read, which would otherwise hold its snapshot open. Clearing the bindings
    // drops the pointer to the caller's key, which SQLITE_STATIC bound without a copy.
    sqlite3_reset(_select);
    sqlite3_clear_bindings(_select);
    return raw;
}

bool SaveFile::SaveJsonText(std::string_view key, std::string text) {
    Entry entry;
    if (!MakeJsonTextEntry(key, std::move(text), entry)) return false;
    Stage(key, std::move(entry));
    return CommitKey(key);
}

// Checks neither the tag nor the text, so it can store an entry that loads will refuse. A number
// stays a text in the file, and AsWhole or AsReal parses it when it is loaded.
bool SaveFile::WriteRaw(std::string_view key, int typeTag, std::string text) {
    Entry entry;
    entry.typeTag = typeTag;
    entry.value = std::move(text);
    Stage(key, std::move(entry));
    return CommitKey(key);
}

void SaveFile::SetReadOnlyForTest(bool readOnly) {
    EnsureWritable();
    if (_state == State::Open && _db != nullptr)
        sqlite3_exec(_db, readOnly ? "PRAGMA query_only=1" : "PRAGMA query_only=0", nullptr, nullptr, nullptr);
}

// Changes the copy only; CommitKey has to follow for the file to learn of it. The entry is
// replaced whole, along with its parsed JSON and its reported flag.
void SaveFile::Stage(std::string_view key, Entry entry) {
    EnsureLoaded();
    const auto it = _cache.find(key);
    if (it == _cache.end()) _cache.emplace(std::string(key), std::move(entry));
    else it->second = std::move(entry);
}

// Absence from the copy is what ChangeOf later reads as a delete.
void SaveFile::StageDelete(std::string_view key) {
    EnsureLoaded();
    if (const auto it = _cache.find(key); it != _cache.end()) _cache.erase(it);
}

// Takes a snapshot by value, so it outlives changes to the copy. An empty entry means the key is
// not in the copy, which for a pending key stands for a delete.
SaveFile::KeyState SaveFile::StateOf(std::string_view key) const {
    KeyState state;
    if (const auto it = _cache.find(key); it != _cache.end()) state.entry = it->second;
    state.pending = _pending.contains(key);
    return state;
}

// Puts back both halves of a snapshot, the entry and the pending mark. It works in memory and
// writes nothing to the file.
void SaveFile::Restore(std::string_view key, KeyState state) {
    if (state.entry) Stage(key, std::move(*state.entry));
    else StageDelete(key);
    if (state.pending) _pending.emplace(key);
    else if (const auto it = _pending.find(key); it != _pending.end()) _pending.erase(it);
}

bool SaveFile::CommitKey(std::string_view key) {
    if (_path.empty()) return false;
    // Anything but an open, writable file may be reopened on the way, which reloads the copy:
    // only pending keys are carried over, so the key becomes one first.
    if (!_pending.empty() || _state != State::Open || _readOnly) {
        // The key joins earlier failures in one transaction, so the answer covers them all: false
        // means none of them was written.
        _pending.emplace(key);
        return FlushPending();
    }
    const Change change = ChangeOf(key);
    std::string reason;
    if (WriteChanges({&change, 1}, reason)) return true;
    _pending.emplace(key);
    ReportWriteFailure(key, reason);
    return false;
}

// The keys leave _pending only after the whole transaction is committed; a failure at any step
// keeps the full set for the next try.
bool SaveFile::FlushPending() {
    if (_pending.empty()) return true;
    std::string reason;
    if (PrepareToWrite(reason)) {
        // Collected only after PrepareToWrite, because a change points into _cache and a reopen
        // rebuilds that map, which would leave earlier pointers dangling.
        std::vector<Change> changes;
        changes.reserve(_pending.size());
        for (const std::string& key : _pending) changes.push_back(ChangeOf(key));
        if (WriteChanges(changes, reason)) {
            const std::size_t count = _pending.size();
            _pending.clear();
            ReportWrittenAtLast(count);
            return true;
        }
    }
    ReportWriteFailure(*_pending.begin(), reason);
    return false;
}

// A null entry stands for a delete. The key and the entry are borrowed, so the copy and the key's
// own string must stay unchanged until the change is written.
SaveFile::Change SaveFile::ChangeOf(std::string_view key) const {
    const auto it = _cache.find(key);
    return Change{key, it != _cache.end() ? &it->second : nullptr};
}

// Writes the changes as a unit: after a failure none of them is in the file. The reason receives
// SQLite's message for the step that failed.
bool SaveFile::WriteChanges(std::span<const Change> changes, std::string& reason) {
    // Removing a stray takes a statement of its own, so even a single change then needs a
    // transaction around both.
    const bool removesStrays = !_strays.empty() && std::any_of(changes.begin(), changes.end(), [&](const Change& change) {
        return _strays.contains(change.key);
    });
    // Autocommit: a single statement is its own transaction, in the WAL before step returns.
    if (changes.size() == 1 && !removesStrays) return WriteRow(changes.front(), reason);
    const auto run = [&](sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        if (rc != SQLITE_DONE) reason = sqlite3_errmsg(_db);
        sqlite3_reset(statement);
        return rc == SQLITE_DONE;
    };
    const auto rollBack = [&] {
        // A failed write may already have ended the transaction.
        if (sqlite3_get_autocommit(_db) == 0) run(_rollback);
    };
    if (!run(_begin)) return false;
    for (const Change& change : changes) {
        // Strays go first. In a UTF-16 file a text row is itself listed as a stray, so removing it
        // after the write could delete the row just written.
        if (!RemoveStrays(change.key, reason) || !WriteRow(change, reason)) {
            rollBack();
            return false;
        }
        CommitStep("row written");
    }
    if (!run(_commit)) {
        rollBack();
        return false;
    }
    // Forgotten only after the commit, since a rollback brings the stray rows back and the next
    // write must still find them listed.
    if (removesStrays)
        for (const Change& change : changes)
            if (const auto it = _strays.find(change.key); it != _strays.end()) _strays.erase(it);
    return true;
}

bool SaveFile::RemoveStrays(std::string_view key, std::string& reason) {
    const auto it = _strays.find(key);
    if (it == _strays.end()) return true;
    for (const RawKey& raw : it->second) {
        // The bound value keeps its stored type, so a blob key is deleted as a blob and a text row
        // with the same bytes is left alone.
        sqlite3_bind_value(_deleteExact, 1, raw.get());
        const int rc = sqlite3_step(_deleteExact);
        if (rc != SQLITE_DONE) reason = sqlite3_errmsg(_db);
        sqlite3_reset(_deleteExact);
        sqlite3_clear_bindings(_deleteExact);
        if (rc != SQLITE_DONE) return false;
    }
    return true;
}

// Inserts, replaces or deletes one row, depending on whether the change has an entry. It opens no
// transaction itself: inside WriteChanges it joins the open one, and alone it commits by itself.
bool SaveFile::WriteRow(const Change& change, std::string& reason) {
    sqlite3_stmt* statement = change.entry != nullptr ? _upsert : _delete;
    // The key and a text value are bound without a copy. That is enough, because the statement is
    // stepped and its bindings cleared before this method returns.
    sqlite3_bind_text(statement, 1, change.key.data(), static_cast<int>(change.key.size()), SQLITE_STATIC);
    if (const Entry* entry = change.entry) {
        sqlite3_bind_int(statement, 2, entry->typeTag);
        if (const auto* whole = std::get_if<std::int64_t>(&entry->value)) sqlite3_bind_int64(statement, 3, *whole);
        else if (const auto* real = std::get_if<double>(&entry->value)) sqlite3_bind_double(statement, 3, *real);
        else if (const auto* text = std::get_if<std::string>(&entry->value))
            sqlite3_bind_text(statement, 3, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
        else sqlite3_bind_null(statement, 3);
    }
    const int rc = sqlite3_step(statement);
    // Read before the reset, because sqlite3_errmsg describes the latest call on the connection.
    if (rc != SQLITE_DONE) reason = sqlite3_errmsg(_db);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

bool SaveFile::PrepareToWrite(std::string& reason) {
    if (_path.empty()) {
        reason = "it lives in memory only";
        return false;
    }
    // Tells whether this call makes the first attempt to open the file. If so, a second attempt
    // right after a failure would only repeat it.
    const bool firstLook = _state == State::Unopened || _state == State::Absent;
    EnsureWritable();
    if (_state == State::Open && !_readOnly) return true;
    if (!firstLook && _retryOpen && MayWriteAgain()) {
        Close();
        // EnsureLoaded acts only on an unopened store, so without this state the calls below would
        // open nothing.
        _state = State::Unopened;
        EnsureWritable();
        if (_state == State::Open && !_readOnly) return true;
    }
    reason = _state == State::Open ? "the file can only be read: its folder or the file is write-protected" : _openFailure;
    return false;
}

bool SaveFile::MayWriteAgain() const {
    // A failed open costs little; reopening a readable file reads it whole again, so that waits
    // until the folder and the file accept writes.
    if (_state != State::Open) return true;
    // A bare file name has an empty parent path; the current folder stands in for it.
    const std::filesystem::path folder = _path.has_parent_path() ? _path.parent_path() : std::filesystem::path(".");
    // The folder must accept the -wal and -shm files and the database its own writes, so both are
    // asked. AT_EACCESS asks for the effective user, which is the one that opening a file is
    // checked against.
    return faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) == 0 &&
           faccessat(AT_FDCWD, _path.c_str(), W_OK, AT_EACCESS) == 0;
}

void SaveFile::ReportWriteFailure(std::string_view key, std::string_view reason) {
    // A full or read-only disk fails every write; one line says so until a write succeeds again.
    if (_writeFailing) return;
    _writeFailing = true;
    LogError(_label + ": could not write " + Excerpt(key, 80) + " (" + std::string(reason) +
             "); the value is kept pending and written with the next write, at pause or at quit");
}

void SaveFile::ReportWrittenAtLast(std::size_t count) {
    // A first save to an absent file also passes through _pending, so without this check an
    // ordinary save would be logged as a late one.
    if (!_writeFailing) return;
    _writeFailing = false;
    LogInfo(_label + ": " + std::to_string(count) + " pending " + (count == 1 ? "entry is" : "entries are") +
            " written at last");
}

// Settles the state on first use and does nothing afterwards. A missing file leaves the store
// Absent and is not created, so reading alone puts nothing on disk.
void SaveFile::EnsureLoaded() {
    if (_state != State::Unopened) return;
    if (_path.empty()) {
        _state = State::MemoryOnly;
        return;
    }
    std::error_code ec;
    // An error while looking is not taken for a missing file; it goes on to OpenDatabase, which
    // finds and reports the cause.
    if (!std::filesystem::exists(_path, ec) && !ec) {
        _state = State::Absent;
        return;
    }
    OpenDatabase();
}

// Creates the folder and the database at the first write. Errors from the steps before
// OpenDatabase are ignored, as a folder that cannot be used makes the open fail with a reason.
void SaveFile::EnsureWritable() {
    EnsureLoaded();
    if (_state != State::Absent) return;
    std::error_code ec;
    std::filesystem::create_directories(_path.parent_path(), ec);
    // A -wal left without its database would be replayed into the new one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) std::filesystem::remove(Companion(suffix), ec);
    OpenDatabase();
}

void SaveFile::OpenDatabase() {
    // Opening loads the copy afresh; what is pending was written after the file was read, so it
    // is laid over the rows again.
    std::vector<std::pair<std::string, std::optional<Entry>>> pending;
    pending.reserve(_pending.size());
    // Copied out before TryOpen empties the copy. A pending delete is carried as a key without an
    // entry.
    for (const std::string& key : _pending) pending.emplace_back(key, StateOf(key).entry);

    _readOnly = false;
    // Stays false if the file turns out damaged and cannot be moved aside, so later writes do not
    // open it again. The outcomes that a later try might change set it to true.
    _retryOpen = false;
    bool damaged = false;
    std::string reason = TryOpen(damaged);
    if (reason.empty()) {
        _state = State::Open;
        _retryOpen = _readOnly;
    } else {
        // SQLite may leave a handle behind even when opening fails, and statements may already be
        // prepared; both must go before _db is filled again.
        Close();
        // A valid save in a folder that cannot be written is still read and served.
        if (!damaged) {
            const std::string readOnlyFailure = TryOpenReadOnly(damaged);
            if (readOnlyFailure.empty()) {
                _state = State::Open;
                _readOnly = true;
                _retryOpen = true;
            } else {
                Close();
                // The first reason is kept unless the read-only attempt found damage, since the
                // log should then name the damage.
                if (damaged) reason = readOnlyFailure;
            }
        }
        if (damaged) {
            SetAside(reason);
        } else if (_state != State::Open) {
            ClearCopy();
            _state = State::MemoryOnly;
            _retryOpen = true;
            _openFailure = reason;
            if (!_openFailureReported) {
                _openFailureReported = true;
                _writeFailing = true;
                LogError(_label + " cannot be opened (" + reason +
                         "); defaults apply, and writes are kept pending until it can be");
            }
        }
    }
    if (_state == State::Open) _openFailureReported = false;
    // A pending delete has to take out the row just loaded, or the old value would reappear until
    // the delete is written.
    for (auto& [key, entry] : pending) {
        if (entry) _cache.insert_or_assign(key, std::move(*entry));
        else if (const auto it = _cache.find(key); it != _cache.end()) _cache.erase(it);
    }
}

// Must not return an empty text, because the callers read that as success. _db can be null when
// SQLite could not allocate a connection, and the message then comes from the code alone.
std::string SaveFile::OpenFailure(int rc, bool& damaged) const {
    damaged = IsDamageCode(rc);
    std::string reason = _db != nullptr ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
    return reason.empty() ? std::string("error ") + std::to_string(rc) : reason;
}

// Returns an empty text on success and the reason otherwise. _db must be closed beforehand, or its
// old handle would be lost. SQLITE_OPEN_NOMUTEX leaves out the connection's own lock, so two
// threads must not use it at once.
std::string SaveFile::TryOpen(bool& damaged) {
    damaged = false;
    ClearCopy();
    const int rc = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) return OpenFailure(rc, damaged);
    std::string reason = CheckAndLoad(damaged, false);
    // The file itself may refuse writes while its folder takes the -wal and -shm.
    if (reason.empty()) _readOnly = sqlite3_db_readonly(_db, "main") == 1;
    return reason;
}

std::string SaveFile::TryOpenReadOnly(bool& damaged) {
    damaged = false;
    ClearCopy();
    // A WAL-mode file needs its -shm to be read, which a folder that cannot be written cannot
    // hold; `immutable` reads the file without one. That misses commits still in a -wal, so a
    // -wal with frames is read the ordinary way (its -shm was left beside it).
    std::error_code ec;
    // For a missing -wal this sets ec, so a missing and an empty one both lead to the immutable
    // form.
    const auto walSize = std::filesystem::file_size(Companion("-wal"), ec);
    const std::string uri = "file:" + UriPath(_path) + (!ec && walSize > 0 ? "?mode=ro" : "?immutable=1");
    // SQLITE_OPEN_URI makes SQLite read the part after the '?'; without it the whole text would be
    // taken as a file name.
    const int rc = sqlite3_open_v2(uri.c_str(), &_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return OpenFailure(rc, damaged);
    return CheckAndLoad(damaged, true);
}

// Runs from least to most intrusive: connection limits, integrity, schema, then the journal
// switch, the statements and the rows. A failure may leave statements prepared, which the callers
// release through Close.
std::string SaveFile::CheckAndLoad(bool& damaged, bool readOnly) {
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, BusyTimeoutMs);
    // The file is player-editable: forbid schema tricks that could run anything but our statements.
    sqlite3_db_config(_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(_db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);

    sqlite3_stmt* check = nullptr;
    // Stops at the first problem found. Opening a file reads little of it, so one that is not a
    // database usually shows itself here through the result code.
    int rc = sqlite3_prepare_v2(_db, "PRAGMA quick_check(1)", -1, &check, nullptr);
    if (rc != SQLITE_OK) return OpenFailure(rc, damaged);
    rc = sqlite3_step(check);
    std::string verdict;
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        // Copied now, because finalizing the statement frees the text.
        verdict = text != nullptr ? text : "";
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return OpenFailure(rc, damaged);
    if (verdict != "ok") {
        damaged = true;
        return "integrity check failed: " + verdict.substr(0, 120);
    }

    bool hasTable = false;
    if (std::string reason = CheckSchema(damaged, hasTable, readOnly); !reason.empty()) return reason;
    // An empty database that cannot be written: nothing to load, and writes fail before
    // reaching a statement.
    if (!hasTable) return {};

    if (!readOnly) {
        // WAL with synchronous=NORMAL: a commit is complete once its frames are in the WAL file,
        // which the kernel keeps when the process is killed, so a killed game loses nothing that
        // a save call had returned from. Only an OS crash or power loss can drop the last commits
        // (never corrupt the file); the fsync per save that FULL would add is not worth that
        // here. The switch rewrites the header, so it comes after the checks: a damaged file is
        // set aside exactly as it was found.
        rc = sqlite3_exec(_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return OpenFailure(rc, damaged);
        rc = sqlite3_exec(_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return OpenFailure(rc, damaged);
    }

    // The flag tells SQLite that the statements are kept for long; they are prepared once per
    // connection and reused by each write until Close.
    const auto prepare = [&](const char* sql, sqlite3_stmt*& statement) {
        return sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    };
    if ((rc = prepare("INSERT OR REPLACE INTO entries(key, type, value) VALUES(?1, ?2, ?3)", _upsert)) != SQLITE_OK ||
        (rc = prepare("DELETE FROM entries WHERE key = ?1 COLLATE BINARY", _delete)) != SQLITE_OK ||
        // '+' keeps the column's affinity off the bound value: only the row stored exactly so goes.
        (rc = prepare("DELETE FROM entries WHERE +key = ?1 COLLATE BINARY", _deleteExact)) != SQLITE_OK ||
        (rc = prepare("SELECT type, value FROM entries WHERE key = ?1 COLLATE BINARY", _select)) != SQLITE_OK ||
        (rc = prepare("BEGIN", _begin)) != SQLITE_OK || (rc = prepare("COMMIT", _commit)) != SQLITE_OK ||
        (rc = prepare("ROLLBACK", _rollback)) != SQLITE_OK)
        return OpenFailure(rc, damaged);

    return LoadRows(damaged);
}

// Accepts a database that holds nothing but a fitting "entries" table, and creates that table in
// an empty one. Anything else is marked damaged, which leads to the file being moved aside and not
// written to.
std::string SaveFile::CheckSchema(bool& damaged, bool& hasTable, bool readOnly) {
    sqlite3_stmt* statement = nullptr;
    // Skips SQLite's internal objects, such as automatic indexes. In LIKE an underscore matches
    // any character, so it is escaped to mean itself.
    int rc = sqlite3_prepare_v2(_db, "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                                -1, &statement, nullptr);
    std::string stranger;
    while (rc == SQLITE_OK && StepRow(statement, rc)) {
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        const std::string_view typeText = type != nullptr ? type : "";
        const std::string_view nameText = name != nullptr ? name : "";
        // Both type and name must fit, so a view called "entries" is a stranger too. The first
        // stranger is kept for the message.
        if (typeText == "table" && nameText == "entries") hasTable = true;
        else if (stranger.empty()) stranger = std::string(typeText) + " '" + std::string(nameText.substr(0, 40)) + "'";
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        damaged = IsDamageCode(rc);
        return sqlite3_errmsg(_db);
    }
    if (!stranger.empty()) {
        damaged = true;
        return "not a save file: unexpected " + stranger;
    }
    if (!hasTable) {
        if (readOnly) return {};
        // The value column has no declared type, so SQLite stores what WriteRow binds without
        // converting it: an integer stays an integer and a text stays a text.
        rc = sqlite3_exec(_db, "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            damaged = IsDamageCode(rc);
            return sqlite3_errmsg(_db);
        }
        hasTable = true;
        return {};
    }

    // A table made by hand may look right and still break the rule that a key names one entry
    // and gets back what was saved: keys turned into numbers ('0150' comes back as '150'), a key
    // collation that makes 'A' replace 'a', a unique value column whose writes delete other
    // keys, a value column that rounds doubles to 15 digits. Hidden and generated columns are
    // listed too: one of those can make every write fail.
    rc = sqlite3_prepare_v2(_db, "SELECT name, pk, type FROM pragma_table_xinfo('entries')", -1, &statement, nullptr);
    std::string columns;
    std::string layout;
    while (rc == SQLITE_OK && StepRow(statement, rc)) {
        const std::string name = ColumnBytes(statement, 0);
        const int primary = sqlite3_column_int(statement, 1);
        const std::string type = ColumnBytes(statement, 2);
        if (!columns.empty()) columns += ",";
        columns += name;
        const std::string declared = " (declared '" + type.substr(0, 40) + "')";
        // The first problem is kept, yet the names go on being collected above, because the full
        // column list is compared after the loop.
        if (!layout.empty()) continue;
        // pk is the column's place in the primary key counted from 1, or 0 outside it. So the key
        // column must have 1 and the others 0.
        if (name == "key" && primary != 1) layout = "the key column is not the primary key";
        else if (name == "key" && AffinityOf(type) == Affinity::Numeric) layout = "its key column stores keys as numbers" + declared;
        else if (name != "key" && primary != 0) layout = "its primary key is more than the key column";
        else if (name == "value" && AffinityOf(type) != Affinity::Blob) layout = "its value column converts values" + declared;
    }
    sqlite3_finalize(statement);
    if (rc == SQLITE_DONE && columns == "key,type,value" && layout.empty()) {
        // Lists the key columns of each unique index with their collation. An index made for the
        // primary key has the origin "pk"; another origin means a separate unique rule.
        rc = sqlite3_prepare_v2(_db,
                                "SELECT l.origin, x.coll FROM pragma_index_list('entries') AS l, pragma_index_xinfo(l.name) AS x "
                                "WHERE l.\"unique\" AND x.key",
                                -1, &statement, nullptr);
        while (rc == SQLITE_OK && StepRow(statement, rc) && layout.empty()) {
            const std::string collation = ColumnBytes(statement, 1);
            if (ColumnBytes(statement, 0) != "pk") layout = "a column besides the key is unique";
            else if (sqlite3_stricmp(collation.c_str(), "BINARY") != 0) layout = "its keys compare by '" + collation.substr(0, 40) + "'";
        }
        // Stopping early at a problem leaves SQLITE_OK; it is set to done so that the check below
        // does not take it for an SQLite error.
        if (rc == SQLITE_OK) rc = SQLITE_DONE;
        sqlite3_finalize(statement);
    }
    if (rc != SQLITE_DONE) {
        damaged = IsDamageCode(rc);
        return sqlite3_errmsg(_db);
    }
    if (columns != "key,type,value") {
        damaged = true;
        return "not a save file: table 'entries' has columns (" + columns.substr(0, 80) + ")";
    }
    if (!layout.empty()) {
        damaged = true;
        return "not a save file: in table 'entries', " + layout;
    }
    return {};
}

std::string SaveFile::LoadRows(bool& damaged) {
    // The store writes a key as a UTF-8 text, which replaces a text row of the same bytes in a
    // UTF-8 file; a row in any other form (a blob, a number, a text in a UTF-16 file, where the
    // store's text is converted and may not meet it) is a stray of the key, removed by its next
    // write. A text row is served before one in another form, since the store writes texts;
    // between rows of one form the first in the file's own order wins, so the same file always
    // serves the same entry.
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(_db, "PRAGMA encoding", -1, &statement, nullptr);
    const bool utf8 = rc == SQLITE_OK && StepRow(statement, rc) && ColumnBytes(statement, 0) == "UTF-8";
    sqlite3_finalize(statement);
    // The second statement may never be prepared; without this the finalize after the loop would
    // meet the one already finalized.
    statement = nullptr;
    KeySet twinned;
    std::string firstTwin;
    // Keys served from a row that is not a text so far.
    KeySet servedFromOther;
    if (rc == SQLITE_OK || rc == SQLITE_DONE)
        rc = sqlite3_prepare_v2(_db, "SELECT key, type, value FROM entries", -1, &statement, nullptr);
    while (rc == SQLITE_OK && StepRow(statement, rc)) {
        const int keyType = sqlite3_column_type(statement, 0);
        // A NULL key cannot name an entry, so the row is left out of the copy.
        if (keyType == SQLITE_NULL) continue;
        const bool text = keyType == SQLITE_TEXT;
        const bool regular = utf8 && text;
        RawKey raw;
        // Copied before the key is read as text, which converts the column in place.
        if (!regular && !(raw = RawKey(sqlite3_value_dup(sqlite3_column_value(statement, 0))))) {
            rc = SQLITE_NOMEM;
            break;
        }
        std::string key = ColumnBytes(statement, 0);
        Entry entry;
        entry.typeTag = sqlite3_column_int(statement, 1);
        switch (sqlite3_column_type(statement, 2)) {
            case SQLITE_INTEGER: entry.value = std::int64_t{sqlite3_column_int64(statement, 2)}; break;
            case SQLITE_FLOAT: entry.value = sqlite3_column_double(statement, 2); break;
            case SQLITE_NULL: break;
            default: entry.value = ColumnBytes(statement, 2);
        }
        const auto [it, added] = _cache.try_emplace(key);
        if (added && !text) servedFromOther.insert(key);
        // With the key 7 stored as an integer and then as a text, the integer is served first and
        // noted in servedFromOther. The text row finds that note, erases it and takes over; a blob
        // row after it changes nothing.
        if (added || (text && servedFromOther.erase(key) == 1)) it->second = std::move(entry);
        if (!added && twinned.insert(key).second && firstTwin.empty()) firstTwin = key;
        // The served row is listed too if it is not in regular form, so that the next write
        // replaces it with a regular one. The key is moved from here, so this has to be its last
        // use.
        if (!regular) _strays[std::move(key)].push_back(std::move(raw));
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        damaged = IsDamageCode(rc);
        // A scan that broke off would leave a partial copy, in which the unread keys would look as
        // if they had never been saved.
        ClearCopy();
        // A failed sqlite3_value_dup is not recorded on the connection, so its message is taken
        // from the code.
        return rc == SQLITE_NOMEM ? sqlite3_errstr(rc) : sqlite3_errmsg(_db);
    }
    if (!twinned.empty() && !_twinsReported) {
        _twinsReported = true;
        const std::size_t others = twinned.size() - 1;
        LogError(_label + ": key " + Excerpt(firstTwin) + " is stored more than once, in different forms" +
                 (others == 0 ? std::string() : " (and so are " + std::to_string(others) + " other keys)") +
                 "; one is served (a text before a blob or a number), and the key's next save removes the others");
    }
    return {};
}

// Both maps describe the same read of the file and must go together; strays kept from an earlier
// read would name rows of a file no longer in use. Pending keys are left alone.
void SaveFile::ClearCopy() {
    _cache.clear();
    _strays.clear();
}

// Renames the damaged file, its -wal and its journal, then starts a new file under the old name.
// The connection must be closed before the call. If either step fails, the store goes on from
// memory.
void SaveFile::SetAside(const std::string& reason) {
    std::filesystem::path aside;
    std::error_code ec;
    // Both the name and its -wal form must be free, since a rename would replace an earlier copy.
    // A look-up error counts as taken.
    for (int n = 1; n <= MaxDamagedCopies && aside.empty(); ++n) {
        std::filesystem::path candidate = _path;
        candidate += ".damaged-" + std::to_string(n);
        std::filesystem::path candidateWal = candidate;
        candidateWal += "-wal";
        if (!std::filesystem::exists(candidate, ec) && !ec && !std::filesystem::exists(candidateWal, ec) && !ec)
            aside = candidate;
    }
    if (!aside.empty()) std::filesystem::rename(_path, aside, ec);
    if (aside.empty() || ec) {
        const std::string why = aside.empty() ? "no free name for the copy" : ec.message();
        LogError(_label + " is damaged (" + reason + "); it could not be moved aside (" + why +
                 "), defaults apply and values are kept in memory for this run");
        // _retryOpen is still false here, so writes in this run stay in memory and do not touch
        // the damaged file again.
        _state = State::MemoryOnly;
        _openFailure = "it is damaged and could not be moved aside";
        _writeFailing = true;
        return;
    }
    // The WAL belongs to the damaged copy: keep it beside the copy, never replay it into the new file.
    std::filesystem::path asideWal = aside;
    asideWal += "-wal";
    std::filesystem::path asideJournal = aside;
    asideJournal += "-journal";
    if (std::filesystem::exists(Companion("-wal"), ec)) std::filesystem::rename(Companion("-wal"), asideWal, ec);
    if (std::filesystem::exists(Companion("-journal"), ec)) std::filesystem::rename(Companion("-journal"), asideJournal, ec);
    // Whatever could not be renamed is deleted. The -shm is not kept because it is only an index
    // that SQLite can rebuild from the -wal.
    std::filesystem::remove(Companion("-wal"), ec);
    std::filesystem::remove(Companion("-shm"), ec);
    std::filesystem::remove(Companion("-journal"), ec);
    LogError(_label + " is damaged (" + reason + "); moved aside to '" + aside.filename().string() +
             "', defaults apply");

    bool damagedAgain = false;
    // Tried once: a second failure, damage included, ends in memory and does not start another
    // round of moving aside.
    const std::string failure = TryOpen(damagedAgain);
    if (failure.empty()) {
        _state = State::Open;
        _retryOpen = _readOnly;
        return;
    }
    Close();
    ClearCopy();
    LogError(_label + ": a new file could not be created (" + failure + "); writes are kept pending until it can be");
    _state = State::MemoryOnly;
    _retryOpen = true;
    _openFailure = failure;
    _openFailureReported = true;
    _writeFailing = true;
}

// Statements go before their connection. The pointers are set to null, so a second call does
// nothing. _state, the copy and the pending keys are untouched, so the caller has to set the state
// that follows.
void SaveFile::Close() {
    for (sqlite3_stmt** statement : {&_upsert, &_delete, &_deleteExact, &_select, &_begin, &_commit, &_rollback}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (_db != nullptr) sqlite3_close_v2(_db);
    _db = nullptr;
}

std::filesystem::path SaveFile::Companion(std::string_view suffix) const {
    std::filesystem::path companion = _path;
    // Appends to the whole file name, as SQLite names its companions: "a.db" gives "a.db-wal".
    companion += std::string(suffix);
    return companion;
}

}  // namespace engine
