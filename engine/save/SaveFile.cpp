#include "engine/save/SaveFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <type_traits>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Saved JSON is handed to code that walks it recursively (and dumped recursively when written
// back), so a forged file nested a million levels deep must not reach it.
constexpr int MaxJsonDepth = 256;
// Long enough to ride out a checkpoint by another connection to the same file, short enough
// that a stuck lock costs one frame hitch rather than a hang.
constexpr int BusyTimeoutMs = 100;
constexpr int MaxDamagedCopies = 1000;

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

bool IsKnownTag(int tag) { return tag >= static_cast<int>(SaveType::Bool) && tag <= static_cast<int>(SaveType::DateTime); }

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

bool IsDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

bool ParseWhole(std::string_view text, std::int64_t& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end && !text.empty();
}

bool ParseReal(std::string_view text, double& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end && !text.empty();
}

std::string RealText(double value) {
    char buffer[64];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc{} ? std::string(buffer, ptr) : std::string();
}

// Steps once; false (with rc holding the final code) when no row came back.
bool StepRow(sqlite3_stmt* statement, int& rc) {
    const int step = sqlite3_step(statement);
    rc = step == SQLITE_ROW ? SQLITE_OK : step;
    return step == SQLITE_ROW;
}

int JsonDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// A short, single-line excerpt of a stored text for a log line.
std::string Excerpt(std::string_view text) {
    std::string excerpt(text.substr(0, 40));
    for (char& c : excerpt)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    return "'" + excerpt + (text.size() > 40 ? "...'" : "'");
}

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

}  // namespace

SaveFile::SaveFile(std::filesystem::path path, std::string label) : _path(std::move(path)), _label(std::move(label)) {}

SaveFile::~SaveFile() { Close(); }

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
        if (whole < std::numeric_limits<T>::min() || whole > std::numeric_limits<T>::max()) {
            reason = std::to_string(whole) + " is out of range";
            return LoadResult::Malformed;
        }
        out = static_cast<T>(whole);
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        double real = 0;
        if (!AsReal(entry.value, real, reason)) return LoadResult::Malformed;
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
        if (!entry.json) {
            const auto* text = std::get_if<std::string>(&entry.value);
            if (text == nullptr) {
                reason = "not a JSON text";
                return LoadResult::Malformed;
            }
            if (JsonDepth(*text) > MaxJsonDepth) {
                reason = "JSON nested deeper than " + std::to_string(MaxJsonDepth) + " levels";
                return LoadResult::Malformed;
            }
            try {
                auto parsed = nlohmann::json::parse(*text, nullptr, false);
                if (parsed.is_discarded()) {
                    reason = "not valid JSON";
                    return LoadResult::Malformed;
                }
                entry.json = std::make_shared<const nlohmann::json>(std::move(parsed));
            } catch (const std::exception& error) {
                reason = error.what();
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

template <SaveValue T>
void SaveFile::Save(std::string_view key, const T& value) {
    Entry entry;
    entry.typeTag = static_cast<int>(TagOf<T>());
    if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        if (!std::isfinite(value)) {
            LogError(_label + ": refused to save a non-finite number under '" + std::string(key) +
                     "'; the stored value stays");
            return;
        }
        entry.value = static_cast<double>(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        entry.value = std::int64_t{value ? 1 : 0};
    } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, std::int64_t>) {
        entry.value = std::int64_t{value};
    } else if constexpr (std::is_same_v<T, std::string>) {
        entry.value = value;
    } else if constexpr (std::is_same_v<T, nlohmann::json>) {
        try {
            // Replacing bad UTF-8 keeps a player-typed string from making the dump throw.
            entry.value = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            entry.json = std::make_shared<const nlohmann::json>(value);
        } catch (const std::exception& error) {
            LogError(_label + ": could not write '" + std::string(key) + "' as JSON (" + error.what() +
                     "); the stored value stays");
            return;
        }
    } else {
        if (value.ticks < 0 || value.ticks > SaveDateTime::MaxTicks) {
            LogError(_label + ": refused to save an out-of-range date-time under '" + std::string(key) +
                     "'; the stored value stays");
            return;
        }
        entry.value = value.ticks;
    }
    Put(key, std::move(entry));
}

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
    if (!entry.reported) {
        entry.reported = true;
        if (result == LoadResult::TypeMismatch) {
            LogError(_label + ": entry '" + std::string(key) + "' holds " + TypeName(entry.typeTag) +
                     " but was read as " + TypeName(static_cast<int>(TagOf<T>())) + "; the default applies");
        } else {
            LogError(_label + ": entry '" + std::string(key) + "' is malformed (" + reason +
                     "); the default applies");
        }
    }
    return defaultValue;
}

#define ENGINE_SAVE_INSTANTIATE(T)                                          \
    template void SaveFile::Save<T>(std::string_view, const T&);          \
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
    EnsureLoaded();
    return _cache.find(key) != _cache.end();
}

void SaveFile::DeleteKey(std::string_view key) {
    EnsureLoaded();
    const auto it = _cache.find(key);
    if (it == _cache.end()) return;
    _cache.erase(it);
    if (_state != State::Open) return;
    sqlite3_bind_text(_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(_delete);
    sqlite3_reset(_delete);
    sqlite3_clear_bindings(_delete);
    if (rc != SQLITE_DONE) ReportWriteFailure(key, sqlite3_errmsg(_db));
    else _writeFailing = false;
}

void SaveFile::Delete() {
    Close();
    _cache.clear();
    _writeFailing = false;
    if (_path.empty()) return;
    _state = State::Unopened;
    for (const std::filesystem::path& file : {_path, Companion("-wal"), Companion("-shm"), Companion("-journal")}) {
        std::error_code ec;
        if (std::filesystem::is_directory(std::filesystem::symlink_status(file, ec))) {
            LogError(_label + ": could not delete '" + file.filename().string() + "' (it is a folder)");
            continue;
        }
        std::filesystem::remove(file, ec);
        if (ec) LogError(_label + ": could not delete '" + file.filename().string() + "' (" + ec.message() + ")");
    }
}

bool SaveFile::ExistsOnDisk() const {
    std::error_code ec;
    return !_path.empty() && std::filesystem::exists(_path, ec);
}

std::optional<RawEntry> SaveFile::ReadRaw(std::string_view key) {
    EnsureLoaded();
    const auto textOf = [](const Stored& value) -> std::string {
        if (const auto* whole = std::get_if<std::int64_t>(&value)) return std::to_string(*whole);
        if (const auto* real = std::get_if<double>(&value)) return RealText(*real);
        if (const auto* text = std::get_if<std::string>(&value)) return *text;
        return {};
    };
    if (_state != State::Open) {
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
            default: {
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(_select, 1));
                if (bytes != nullptr) raw->text.assign(bytes, static_cast<std::size_t>(sqlite3_column_bytes(_select, 1)));
            }
        }
    }
    sqlite3_reset(_select);
    sqlite3_clear_bindings(_select);
    return raw;
}

void SaveFile::SaveJsonText(std::string_view key, std::string text) {
    WriteRaw(key, static_cast<int>(SaveType::Json), std::move(text));
}

void SaveFile::WriteRaw(std::string_view key, int typeTag, std::string text) {
    Entry entry;
    entry.typeTag = typeTag;
    entry.value = std::move(text);
    Put(key, std::move(entry));
}

void SaveFile::SetReadOnlyForTest(bool readOnly) {
    EnsureWritable();
    if (_state == State::Open) sqlite3_exec(_db, readOnly ? "PRAGMA query_only=1" : "PRAGMA query_only=0", nullptr, nullptr, nullptr);
}

void SaveFile::Put(std::string_view key, Entry entry) {
    EnsureWritable();
    auto it = _cache.find(key);
    if (it == _cache.end()) it = _cache.emplace(std::string(key), std::move(entry)).first;
    else it->second = std::move(entry);
    if (_state != State::Open) return;

    const std::string& storedKey = it->first;
    const Entry& stored = it->second;
    sqlite3_bind_text(_upsert, 1, storedKey.data(), static_cast<int>(storedKey.size()), SQLITE_STATIC);
    sqlite3_bind_int(_upsert, 2, stored.typeTag);
    if (const auto* whole = std::get_if<std::int64_t>(&stored.value)) sqlite3_bind_int64(_upsert, 3, *whole);
    else if (const auto* real = std::get_if<double>(&stored.value)) sqlite3_bind_double(_upsert, 3, *real);
    else if (const auto* text = std::get_if<std::string>(&stored.value))
        sqlite3_bind_text(_upsert, 3, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
    else sqlite3_bind_null(_upsert, 3);
    // Autocommit: the statement is its own transaction, committed to the WAL before step returns.
    const int rc = sqlite3_step(_upsert);
    sqlite3_reset(_upsert);
    sqlite3_clear_bindings(_upsert);
    if (rc != SQLITE_DONE) ReportWriteFailure(key, sqlite3_errmsg(_db));
    else _writeFailing = false;
}

void SaveFile::ReportWriteFailure(std::string_view key, std::string_view reason) {
    // A full or read-only disk fails every write; one line says so until a write succeeds again.
    if (_writeFailing) return;
    _writeFailing = true;
    LogError(_label + ": could not write '" + std::string(key) + "' (" + std::string(reason) +
             "); the value is kept in memory for this run");
}

void SaveFile::EnsureLoaded() {
    if (_state != State::Unopened) return;
    if (_path.empty()) {
        _state = State::MemoryOnly;
        return;
    }
    std::error_code ec;
    if (!std::filesystem::exists(_path, ec) && !ec) {
        _state = State::Absent;
        return;
    }
    OpenDatabase();
}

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
    bool damaged = false;
    const std::string reason = TryOpen(damaged);
    if (reason.empty()) {
        _state = State::Open;
        return;
    }
    Close();
    _cache.clear();
    if (damaged) {
        SetAside(reason);
        return;
    }
    LogError(_label + " cannot be opened (" + reason + "); its values are kept in memory for this run");
    _state = State::MemoryOnly;
}

std::string SaveFile::TryOpen(bool& damaged) {
    damaged = false;
    _cache.clear();
    const auto failure = [&](int rc) {
        damaged = IsDamageCode(rc);
        std::string reason = _db != nullptr ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        return reason.empty() ? std::string("error ") + std::to_string(rc) : reason;
    };
    int rc = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) return failure(rc);
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, BusyTimeoutMs);
    // The file is player-editable: forbid schema tricks that could run anything but our statements.
    sqlite3_db_config(_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(_db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);

    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(_db, "PRAGMA quick_check(1)", -1, &check, nullptr);
    if (rc != SQLITE_OK) return failure(rc);
    rc = sqlite3_step(check);
    std::string verdict;
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        verdict = text != nullptr ? text : "";
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return failure(rc);
    if (verdict != "ok") {
        damaged = true;
        return "integrity check failed: " + verdict.substr(0, 120);
    }

    if (std::string reason = CheckSchema(damaged); !reason.empty()) return reason;

    // WAL with synchronous=NORMAL: a commit is complete once its frames are in the WAL file,
    // which the kernel keeps when the process is killed, so a killed game loses nothing that a
    // save call had returned from. Only an OS crash or power loss can drop the last commits
    // (never corrupt the file); the fsync per save that FULL would add is not worth that here.
    // The switch rewrites the header, so it comes after the checks: a damaged file is set aside
    // exactly as it was found.
    rc = sqlite3_exec(_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failure(rc);
    rc = sqlite3_exec(_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failure(rc);

    const auto prepare = [&](const char* sql, sqlite3_stmt*& statement) {
        return sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    };
    if ((rc = prepare("INSERT OR REPLACE INTO entries(key, type, value) VALUES(?1, ?2, ?3)", _upsert)) != SQLITE_OK ||
        (rc = prepare("DELETE FROM entries WHERE key = ?1", _delete)) != SQLITE_OK ||
        (rc = prepare("SELECT type, value FROM entries WHERE key = ?1", _select)) != SQLITE_OK)
        return failure(rc);

    return LoadRows(damaged);
}

std::string SaveFile::CheckSchema(bool& damaged) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(_db, "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                                -1, &statement, nullptr);
    bool hasEntries = false;
    std::string stranger;
    while (rc == SQLITE_OK && StepRow(statement, rc)) {
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        const std::string_view typeText = type != nullptr ? type : "";
        const std::string_view nameText = name != nullptr ? name : "";
        if (typeText == "table" && nameText == "entries") hasEntries = true;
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
    if (!hasEntries) {
        rc = sqlite3_exec(_db, "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            damaged = IsDamageCode(rc);
            return sqlite3_errmsg(_db);
        }
        return {};
    }

    rc = sqlite3_prepare_v2(_db, "SELECT name, pk FROM pragma_table_info('entries')", -1, &statement, nullptr);
    std::string columns;
    bool keyIsPrimary = false;
    while (rc == SQLITE_OK && StepRow(statement, rc)) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const std::string_view nameText = name != nullptr ? name : "";
        if (!columns.empty()) columns += ",";
        columns += nameText;
        if (nameText == "key" && sqlite3_column_int(statement, 1) == 1) keyIsPrimary = true;
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        damaged = IsDamageCode(rc);
        return sqlite3_errmsg(_db);
    }
    if (columns != "key,type,value" || !keyIsPrimary) {
        damaged = true;
        return "not a save file: table 'entries' has columns (" + columns.substr(0, 80) + ")";
    }
    return {};
}

std::string SaveFile::LoadRows(bool& damaged) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(_db, "SELECT key, type, value FROM entries", -1, &statement, nullptr);
    while (rc == SQLITE_OK && StepRow(statement, rc)) {
        const auto* key = static_cast<const char*>(sqlite3_column_blob(statement, 0));
        if (key == nullptr && sqlite3_column_type(statement, 0) == SQLITE_NULL) continue;
        std::string keyText(key != nullptr ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        Entry entry;
        entry.typeTag = sqlite3_column_int(statement, 1);
        switch (sqlite3_column_type(statement, 2)) {
            case SQLITE_INTEGER: entry.value = std::int64_t{sqlite3_column_int64(statement, 2)}; break;
            case SQLITE_FLOAT: entry.value = sqlite3_column_double(statement, 2); break;
            case SQLITE_NULL: break;
            default: {
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 2));
                entry.value = std::string(bytes != nullptr ? bytes : "",
                                          static_cast<std::size_t>(sqlite3_column_bytes(statement, 2)));
            }
        }
        _cache.insert_or_assign(std::move(keyText), std::move(entry));
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) {
        damaged = IsDamageCode(rc);
        _cache.clear();
        return sqlite3_errmsg(_db);
    }
    return {};
}

void SaveFile::SetAside(const std::string& reason) {
    std::filesystem::path aside;
    std::error_code ec;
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
        _state = State::MemoryOnly;
        return;
    }
    // The WAL belongs to the damaged copy: keep it beside the copy, never replay it into the new file.
    std::filesystem::path asideWal = aside;
    asideWal += "-wal";
    std::filesystem::path asideJournal = aside;
    asideJournal += "-journal";
    if (std::filesystem::exists(Companion("-wal"), ec)) std::filesystem::rename(Companion("-wal"), asideWal, ec);
    if (std::filesystem::exists(Companion("-journal"), ec)) std::filesystem::rename(Companion("-journal"), asideJournal, ec);
    std::filesystem::remove(Companion("-wal"), ec);
    std::filesystem::remove(Companion("-shm"), ec);
    std::filesystem::remove(Companion("-journal"), ec);
    LogError(_label + " is damaged (" + reason + "); moved aside to '" + aside.filename().string() +
             "', defaults apply");

    bool damagedAgain = false;
    const std::string failure = TryOpen(damagedAgain);
    if (failure.empty()) {
        _state = State::Open;
        return;
    }
    Close();
    _cache.clear();
    LogError(_label + ": a new file could not be created (" + failure + "); values are kept in memory for this run");
    _state = State::MemoryOnly;
}

void SaveFile::Close() {
    for (sqlite3_stmt** statement : {&_upsert, &_delete, &_select}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (_db != nullptr) sqlite3_close_v2(_db);
    _db = nullptr;
}

std::filesystem::path SaveFile::Companion(std::string_view suffix) const {
    std::filesystem::path companion = _path;
    companion += std::string(suffix);
    return companion;
}

}  // namespace engine
