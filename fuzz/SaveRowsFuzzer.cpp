// Hostile rows in a sound save file: the store makes the file (so its schema is whatever the
// store writes today), then the input's rows are inserted through SQLite with any type tag and
// any value, and a new store loads every key as every type. One line per row, three fields
// split by TAB (key, type tag, value), each a kind letter and its text:
//
//   tcoins<TAB>i2<TAB>i150        key 'coins', tag 2 (int32), the integer 150
//   tname<TAB>i6<TAB>bAnn\x00     a blob value with a NUL byte
//   t<TAB>t7<TAB>t{"a":[1]}       empty key, the tag as a text, a JSON text
//
// Kinds: i integer, r real (including "inf" and "nan"), t text, b blob, n NULL; an unknown
// letter makes the whole field a text. Escapes in t and b: \n \t \\ and \xHH. A row the table
// refuses (a NULL key or tag) is left out. Then the first key is saved as an int and a third
// store must read that int back: a hostile row must not make an acknowledged save come back
// as something else after a restart.
#include <sqlite3.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentFile.h"
#include "engine/save/SaveStore.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr std::size_t MaxRows = 32;
constexpr int SavedValue = 424242;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out.push_back(text[i]);
            continue;
        }
        const char next = text[++i];
        if (next == 'n') out.push_back('\n');
        else if (next == 't') out.push_back('\t');
        else if (next == 'x' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2])));
            i += 2;
        } else out.push_back(next);
    }
    return out;
}

struct Field {
    char kind = 'n';
    std::string text;  // t and b, unescaped
    std::int64_t whole = 0;
    double real = 0;
};

Field ParseField(std::string_view field) {
    Field parsed;
    if (field.empty()) return parsed;
    parsed.kind = field.front();
    const std::string_view rest = field.substr(1);
    switch (parsed.kind) {
        case 'i': std::from_chars(rest.data(), rest.data() + rest.size(), parsed.whole); break;
        case 'r': std::from_chars(rest.data(), rest.data() + rest.size(), parsed.real); break;
        case 't':
        case 'b': parsed.text = Unescape(rest); break;
        case 'n': break;
        default:
            parsed.kind = 't';
            parsed.text = std::string(field);
    }
    return parsed;
}

void Bind(sqlite3_stmt* statement, int index, const Field& field) {
    const auto size = static_cast<int>(field.text.size());
    switch (field.kind) {
        case 'i': sqlite3_bind_int64(statement, index, field.whole); break;
        case 'r': sqlite3_bind_double(statement, index, field.real); break;
        case 't': sqlite3_bind_text(statement, index, field.text.data(), size, SQLITE_TRANSIENT); break;
        case 'b': sqlite3_bind_blob(statement, index, field.text.data(), size, SQLITE_TRANSIENT); break;
        default: sqlite3_bind_null(statement, index);
    }
}

void InsertRows(const std::filesystem::path& file, std::string_view input) {
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, "PRAGMA synchronous=OFF; DELETE FROM entries", nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries(key, type, value) VALUES(?1, ?2, ?3)", -1, &insert, nullptr) == SQLITE_OK) {
        std::size_t at = 0;
        for (std::size_t row = 0; at < input.size() && row < MaxRows; ++row) {
            std::size_t end = input.find('\n', at);
            if (end == std::string_view::npos) end = input.size();
            const std::string_view line = input.substr(at, end - at);
            at = end + 1;
            const std::size_t tab1 = line.find('\t');
            const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
            const Field key = ParseField(line.substr(0, tab1));
            const Field tag = tab1 == std::string_view::npos ? Field{} : ParseField(line.substr(tab1 + 1, tab2 - tab1 - 1));
            const Field value = tab2 == std::string_view::npos ? Field{} : ParseField(line.substr(tab2 + 1));
            Bind(insert, 1, key);
            Bind(insert, 2, tag);
            Bind(insert, 3, value);
            sqlite3_step(insert);
            sqlite3_reset(insert);
            sqlite3_clear_bindings(insert);
        }
    }
    sqlite3_finalize(insert);
    sqlite3_close_v2(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > fuzz::MaxInputBytes) return -1;
    fuzz::FuzzRuntime fuzzRuntime;
    const std::filesystem::path& dataDir = fuzzRuntime.DataDir();
    {
        engine::SaveStore maker(dataDir);
        maker.Save("made", 1);
    }
    const std::filesystem::path file = dataDir / engine::SaveStore::DefaultFileName;
    InsertRows(file, fuzz::AsText(data, size));
    // As stored: the key column keeps a number as its text.
    std::vector<std::string> keys = fuzz::SaveFileKeys(file);
    keys.emplace_back("absent");
    bool saved = false;
    {
        engine::SaveStore store(dataDir);
        for (const std::string& key : keys) fuzz::LoadEveryType(store, key);
        store.Save(keys.front(), SavedValue);
        saved = store.Load(keys.front(), 0) == SavedValue;
    }
    engine::SaveStore restarted(dataDir);
    // A save the store refused (with its error line) promises nothing.
    if (saved && restarted.Load(keys.front(), 0) != SavedValue)
        fuzz::Fail("a saved int reads back after a restart", "key '" + engine::PrintablePath(keys.front()) + "' came back as another value");
    return 0;
}
