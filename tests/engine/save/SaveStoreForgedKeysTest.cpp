// Save files whose rows were written by hand with SQLite: a key held as a blob or a number, or
// held twice in different forms (SQLite tells a text from a blob of the same bytes, and a table
// without a key type keeps numbers as numbers). Whatever the form, the key is one entry: a
// load serves one row, and the key's next write leaves the file holding what was written.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/save/SaveStore.h"
#include "tests/engine/save/SaveTestSupport.h"

namespace engine {
namespace {

using savetest::SaveTestBase;

// The store's own table, and one whose key column converts nothing.
constexpr const char* StoreTable =
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* UntypedKeyTable =
    "CREATE TABLE entries(key PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

// A key as stored: kind 't' text, 'b' blob, 'i' integer, 'r' real.
struct StoredKey {
    char kind;
    std::string text;
    double number = 0;
};

struct ForgedRow {
    StoredKey key;
    int value;
};

struct ForgedKeyCase {
    const char* name;
    const char* setup;  // run before the table is made
    const char* table;
    std::vector<ForgedRow> rows;
    std::string key;     // as the game names it
    int served;          // what a load gives before any write
    std::string error;   // fragment of the one error line, empty for none
};

void PrintTo(const ForgedKeyCase& c, std::ostream* out) { *out << c.name; }

constexpr int Neighbour = 5;

void MakeFile(const std::filesystem::path& file, const ForgedKeyCase& c) {
    std::filesystem::create_directories(file.parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const std::string schema = std::string(c.setup) + c.table;
    ASSERT_EQ(sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO entries VALUES(?1, 2, ?2)", -1, &insert, nullptr), SQLITE_OK);
    std::vector<ForgedRow> rows = c.rows;
    rows.push_back({{'t', "neighbour"}, Neighbour});
    for (const ForgedRow& row : rows) {
        const StoredKey& key = row.key;
        const auto size = static_cast<int>(key.text.size());
        if (key.kind == 't') sqlite3_bind_text(insert, 1, key.text.data(), size, SQLITE_TRANSIENT);
        else if (key.kind == 'b') sqlite3_bind_blob(insert, 1, key.text.data(), size, SQLITE_TRANSIENT);
        else if (key.kind == 'i') sqlite3_bind_int64(insert, 1, static_cast<sqlite3_int64>(key.number));
        else sqlite3_bind_double(insert, 1, key.number);
        sqlite3_bind_int(insert, 2, row.value);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

// The storage class of every row of the file that names `key`, read by SQLite itself.
std::vector<std::string> RowsNaming(const std::filesystem::path& file, const std::string& key) {
    std::vector<std::string> kinds;
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT typeof(key), key FROM entries", -1, &select, nullptr) == SQLITE_OK) {
        while (sqlite3_step(select) == SQLITE_ROW) {
            const bool blob = sqlite3_column_type(select, 1) == SQLITE_BLOB;
            const void* bytes = blob ? sqlite3_column_blob(select, 1) : sqlite3_column_text(select, 1);
            const std::string name(static_cast<const char*>(bytes), static_cast<std::size_t>(sqlite3_column_bytes(select, 1)));
            if (name == key) kinds.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
        }
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return kinds;
}

class SaveStoreForgedKeysTest : public SaveTestBase, public ::testing::WithParamInterface<ForgedKeyCase> {
protected:
    // The case's file as the default save file of a data folder of its own.
    std::filesystem::path Forge(const std::string& folder) {
        const std::filesystem::path dir = Dir() / folder;
        MakeFile(File(dir), GetParam());
        return dir;
    }
    static std::filesystem::path File(const std::filesystem::path& dir) { return dir / std::string(SaveStore::DefaultFileName); }
    void ExpectLoadLine() {
        const ForgedKeyCase& c = GetParam();
        if (c.error.empty()) ExpectErrors(0);
        else ExpectErrors(1, "Save file 'SaveFile.es3': key " + c.error + " is stored more than once");
    }
};

TEST_P(SaveStoreForgedKeysTest, ServesOneEntryAndTheNextSaveIsWhatARestartReads) {
    const ForgedKeyCase& c = GetParam();
    const std::filesystem::path dir = Forge("saved");
    {
        SaveStore store(dir);
        EXPECT_EQ(store.Load(c.key, -1), c.served);
        ExpectLoadLine();
        EXPECT_TRUE(store.Save(c.key, 777));
        EXPECT_EQ(store.Load(c.key, -1), 777);
    }
    EXPECT_EQ(RowsNaming(File(dir), c.key), std::vector<std::string>{"text"});
    SaveStore restarted(dir);
    EXPECT_EQ(restarted.Load(c.key, -1), 777);
    EXPECT_EQ(restarted.Load("neighbour", -1), Neighbour);
    // The second save of the key is an ordinary one.
    EXPECT_TRUE(restarted.Save(c.key, 778));
    EXPECT_EQ(SaveStore(dir).Load(c.key, -1), 778);
}

TEST_P(SaveStoreForgedKeysTest, ADeleteInATransactionRemovesEveryFormOfTheKey) {
    const ForgedKeyCase& c = GetParam();
    const std::filesystem::path dir = Forge("deleted");
    {
        SaveStore store(dir);
        EXPECT_TRUE(store.KeyExists(c.key));
        ExpectLoadLine();
        EXPECT_EQ(store.Transact([&] { return store.DeleteKey(c.key) && store.Save("neighbour", Neighbour + 1); }),
                  TransactionResult::Committed);
        EXPECT_FALSE(store.KeyExists(c.key));
    }
    EXPECT_TRUE(RowsNaming(File(dir), c.key).empty());
    SaveStore restarted(dir);
    EXPECT_FALSE(restarted.KeyExists(c.key));
    EXPECT_EQ(restarted.Load("neighbour", -1), Neighbour + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveStoreForgedKeysTest,
    ::testing::Values(
        // The text row is what the store itself wrote last.
        ForgedKeyCase{"TextAndBlob", "", StoreTable, {{{'t', "coins"}, 1}, {{'b', "coins"}, 2}}, "coins", 1, "'coins'"},
        ForgedKeyCase{"BlobAlone", "", StoreTable, {{{'b', "coins"}, 2}}, "coins", 2, ""},
        ForgedKeyCase{"UnprintableKeyTwice", "", StoreTable,
                      {{{'b', "bad\x01\xFFkey \xD0\xA1"}, 2}, {{'t', "bad\x01\xFFkey \xD0\xA1"}, 1}},
                      "bad\x01\xFFkey \xD0\xA1", 1, "'bad??key \xD0\xA1'"},
        ForgedKeyCase{"NumberAndText", "", UntypedKeyTable, {{{'i', "", 150}, 1}, {{'t', "150"}, 2}}, "150", 2, "'150'"},
        ForgedKeyCase{"NumberAlone", "", UntypedKeyTable, {{{'i', "", -7}, 4}}, "-7", 4, ""},
        ForgedKeyCase{"RealTextAndBlob", "", UntypedKeyTable,
                      {{{'r', "", 1.5}, 1}, {{'b', "1.5"}, 3}, {{'t', "1.5"}, 2}}, "1.5", 2, "'1.5'"},
        // Both print as "0.1"; the smaller comes first in the file.
        ForgedKeyCase{"TwoRealsThatPrintAlike", "", UntypedKeyTable,
                      {{{'r', "", std::nextafter(0.1, 1.0)}, 2}, {{'r', "", 0.1}, 1}}, "0.1", 1, "'0.1'"},
        ForgedKeyCase{"Utf16File", "PRAGMA encoding = 'UTF-16le';", StoreTable, {{{'t', "m\xC3\xBCnzen"}, 3}},
                      "m\xC3\xBCnzen", 3, ""},
        ForgedKeyCase{"Utf16FileTextAndBlob", "PRAGMA encoding = 'UTF-16be';", StoreTable,
                      {{{'b', "coins"}, 2}, {{'t', "coins"}, 1}}, "coins", 1, "'coins'"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
