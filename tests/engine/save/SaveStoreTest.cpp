#include "engine/save/SaveStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "tests/engine/save/SaveTestSupport.h"

namespace engine {
namespace {

using savetest::ReadBytes;
using savetest::SaveTestBase;
using savetest::WriteBytes;
using nlohmann::json;

// First letter is the Cyrillic capital Es (U+0421), not a Latin C.
const std::string CurrenciesFile = "\xD0\xA1urrenciesData.es3";

class SaveStoreTest : public SaveTestBase {
protected:
    std::filesystem::path DefaultPath() const { return Dir() / std::string(SaveStore::DefaultFileName); }
    std::filesystem::path AsidePath(int n, const std::string& name = std::string(SaveStore::DefaultFileName)) const {
        return Dir() / (name + ".damaged-" + std::to_string(n));
    }
};

struct Sample {
    bool flag = true;
    int counter = std::numeric_limits<int>::min();
    std::int64_t big = std::numeric_limits<std::int64_t>::max();
    float money = 0.1f;
    double precise = -1.0e300;
    std::string text = std::string("name \xE2\x9C\x93 with\0nul", 17);
    json record = {{"level", 3}, {"progress", 0.25}, {"skins", {"a", "b"}}, {"missing", nullptr}};
    SaveDateTime when{SaveDateTime::MaxTicks};
};

void SaveSample(SaveStore& store, const Sample& s, std::string_view file) {
    store.Save("flag", s.flag, file);
    store.Save("counter", s.counter, file);
    store.Save("big", s.big, file);
    store.Save("money", s.money, file);
    store.Save("precise", s.precise, file);
    store.Save("text", s.text, file);
    store.Save("record", s.record, file);
    store.Save("when", s.when, file);
}

void ExpectSample(SaveStore& store, const Sample& s, std::string_view file) {
    SCOPED_TRACE(std::string("file '") + std::string(file) + "'");
    EXPECT_EQ(store.Load("flag", !s.flag, file), s.flag);
    EXPECT_EQ(store.Load("counter", 0, file), s.counter);
    EXPECT_EQ(store.Load("big", std::int64_t{0}, file), s.big);
    EXPECT_EQ(store.Load("money", 0.0f, file), s.money);
    EXPECT_EQ(store.Load("precise", 0.0, file), s.precise);
    EXPECT_EQ(store.Load("text", std::string(), file), s.text);
    EXPECT_EQ(store.Load("record", json(), file), s.record);
    EXPECT_EQ(store.Load("when", SaveDateTime{}, file), s.when);
}

TEST_F(SaveStoreTest, EveryTypeSurvivesARestartInTheDefaultAndANamedFile) {
    const Sample defaults;
    Sample named;
    named.flag = false;
    named.counter = std::numeric_limits<int>::max();
    named.big = std::numeric_limits<std::int64_t>::min();
    named.money = -123456.75f;
    named.precise = 5e-324;
    named.text = "";
    named.record = json::array({json::object(), 1, "x"});
    named.when = SaveDateTime{637'000'000'000'000'000};
    {
        SaveStore store(Dir());
        SaveSample(store, defaults, {});
        SaveSample(store, named, CurrenciesFile);
        ExpectSample(store, defaults, {});
        ExpectSample(store, named, CurrenciesFile);
    }
    SaveStore restarted(Dir());
    ExpectSample(restarted, defaults, {});
    ExpectSample(restarted, named, CurrenciesFile);

    // The named file is its own database under the exact UTF-8 name.
    EXPECT_TRUE(std::filesystem::exists(Dir() / CurrenciesFile));
    EXPECT_FALSE(std::filesystem::exists(Dir() / "CurrenciesData.es3"));
    EXPECT_TRUE(restarted.FileExists(CurrenciesFile));
    EXPECT_FALSE(restarted.KeyExists("flag", "CurrenciesData.es3"));
}

TEST_F(SaveStoreTest, AbsentKeysGiveTheDefaultAndLoadsAloneCreateNoFile) {
    SaveStore store(Dir());
    EXPECT_EQ(store.Load("player_name", "Player"), "Player");
    EXPECT_EQ(store.Load("idle_progression_multiplier", 1.0f, "IdleData.es3"), 1.0f);
    EXPECT_FALSE(store.KeyExists("player_name"));
    EXPECT_FALSE(store.FileExists());
    EXPECT_FALSE(store.FileExists("IdleData.es3"));
    EXPECT_TRUE(std::filesystem::is_empty(Dir()));
}

TEST_F(SaveStoreTest, ASaveIsOnDiskBeforeTheCallReturns) {
    SaveStore writer(Dir());
    writer.Save("completed_levels_count", 7);
    writer.Save("player_name", "Ann");
    // A second store reads the database itself, not the writer's memory.
    SaveStore reader(Dir());
    EXPECT_EQ(reader.Load("completed_levels_count", 0), 7);
    EXPECT_EQ(reader.Load("player_name", ""), "Ann");
    writer.Save("completed_levels_count", 8);
    EXPECT_EQ(SaveStore(Dir()).ReadRaw("completed_levels_count")->text, "8");
}

TEST_F(SaveStoreTest, LoadsAreAnsweredFromMemoryOnceTheFileIsOpen) {
    SaveStore store(Dir());
    store.Save("battles_count", 3);
    std::filesystem::remove(DefaultPath());
    EXPECT_EQ(store.Load("battles_count", 0), 3);
    EXPECT_TRUE(store.KeyExists("battles_count"));
}

TEST_F(SaveStoreTest, KeyExistsAndDeleteKeyPersist) {
    {
        SaveStore store(Dir());
        store.Save("a", 1);
        store.Save("b", 2);
        store.DeleteKey("a");
        store.DeleteKey("never-saved");
        EXPECT_FALSE(store.KeyExists("a"));
        EXPECT_EQ(store.Load("a", -1), -1);
    }
    SaveStore restarted(Dir());
    EXPECT_FALSE(restarted.KeyExists("a"));
    EXPECT_TRUE(restarted.KeyExists("b"));
}

TEST_F(SaveStoreTest, AWrongTypeReadIsDetectableAndTheCurrencyMigrationWorks) {
    SaveStore store(Dir());
    store.Save("CURRENCY_MAIN", 250, CurrenciesFile);

    float money = -1.0f;
    EXPECT_EQ(store.TryLoad("CURRENCY_MAIN", money, CurrenciesFile), LoadResult::TypeMismatch);
    EXPECT_EQ(money, -1.0f);
    int asInt = 0;
    ASSERT_EQ(store.TryLoad("CURRENCY_MAIN", asInt, CurrenciesFile), LoadResult::Ok);
    store.Save("CURRENCY_MAIN", static_cast<float>(asInt), CurrenciesFile);
    EXPECT_EQ(store.TryLoad("CURRENCY_MAIN", money, CurrenciesFile), LoadResult::Ok);
    EXPECT_EQ(money, 250.0f);
    EXPECT_EQ(store.TryLoad("CURRENCY_PREMIUM", money, CurrenciesFile), LoadResult::Missing);
    ExpectErrors(0);

    // Load falls back to the default and says so once, not at every property access.
    EXPECT_EQ(store.Load("CURRENCY_MAIN", 5, CurrenciesFile), 5);
    EXPECT_EQ(store.Load("CURRENCY_MAIN", 5, CurrenciesFile), 5);
    EXPECT_EQ(store.Load("CURRENCY_MAIN", std::string("x"), CurrenciesFile), "x");
    ExpectErrors(1, "'CURRENCY_MAIN' holds float but was read as int32");
}

TEST_F(SaveStoreTest, StrictTagsDoNotConvertBetweenNeighbouringTypes) {
    SaveStore store(Dir());
    store.Save("i32", 1);
    store.Save("f", 1.0f);
    store.Save("s", std::string_view("1"));
    std::int64_t wide = 0;
    double real = 0;
    bool flag = false;
    json any;
    EXPECT_EQ(store.TryLoad("i32", wide), LoadResult::TypeMismatch);
    EXPECT_EQ(store.TryLoad("f", real), LoadResult::TypeMismatch);
    EXPECT_EQ(store.TryLoad("i32", flag), LoadResult::TypeMismatch);
    EXPECT_EQ(store.TryLoad("s", any), LoadResult::TypeMismatch);
}

struct MalformedCase {
    const char* name;
    SaveType tag;
    std::string text;
    const char* reason;
};

void PrintTo(const MalformedCase& c, std::ostream* out) { *out << c.name; }

class SaveStoreMalformedTest : public SaveStoreTest, public ::testing::WithParamInterface<MalformedCase> {};

template <class T>
void ExpectDefaultOnce(SaveStore& store, const T& defaultValue) {
    T out = defaultValue;
    EXPECT_EQ(store.TryLoad("entry", out), LoadResult::Malformed);
    EXPECT_EQ(store.Load("entry", defaultValue), defaultValue);
    EXPECT_EQ(store.Load("entry", defaultValue), defaultValue);
}

TEST_P(SaveStoreMalformedTest, GivesTheDefaultWithOneErrorLineAndHealsOnTheNextSave) {
    const MalformedCase& c = GetParam();
    {
        SaveStore store(Dir());
        store.WriteRaw("entry", static_cast<int>(c.tag), c.text);
        ASSERT_EQ(store.ReadRaw("entry")->text, c.text);
    }
    SaveStore store(Dir());
    switch (c.tag) {
        case SaveType::Bool: ExpectDefaultOnce(store, true); break;
        case SaveType::Int32: ExpectDefaultOnce(store, 42); break;
        case SaveType::Int64: ExpectDefaultOnce(store, std::int64_t{42}); break;
        case SaveType::Float: ExpectDefaultOnce(store, 1.5f); break;
        case SaveType::Double: ExpectDefaultOnce(store, 1.5); break;
        case SaveType::String: ExpectDefaultOnce(store, std::string("d")); break;
        case SaveType::Json: ExpectDefaultOnce(store, json::array()); break;
        case SaveType::DateTime: ExpectDefaultOnce(store, SaveDateTime{5}); break;
        default: ExpectDefaultOnce(store, 42); break;
    }
    ExpectErrors(1, std::string("Save file 'SaveFile.es3': entry 'entry' is malformed (") + c.reason);
    store.Save("entry", 9);
    EXPECT_EQ(store.Load("entry", 0), 9);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, SaveStoreMalformedTest,
    ::testing::Values(MalformedCase{"BadJson", SaveType::Json, "{\"i\": ", "not valid JSON: parse error"},
                      MalformedCase{"JsonNumberBeyondADouble", SaveType::Json, "{\"_dummyDelay\": 1e400}",
                                    "not valid JSON: number overflow parsing '1e400'"},
                      MalformedCase{"JsonWithBadUtf8", SaveType::Json, "[\"\xFF\"]", "not valid JSON: parse error"},
                      MalformedCase{"JsonWithALoneSurrogate", SaveType::Json, "\"\\ud800\"", "not valid JSON: parse error"},
                      MalformedCase{"DeepJson", SaveType::Json, std::string(100000, '['), "JSON nested deeper"},
                      MalformedCase{"NanFloat", SaveType::Float, "nan", "not a finite number"},
                      MalformedCase{"InfinityDouble", SaveType::Double, "-inf", "not a finite number"},
                      MalformedCase{"FloatOutOfRange", SaveType::Float, "1e39", "out of range"},
                      MalformedCase{"TextInInt", SaveType::Int32, "twelve", "'twelve' is not a whole number"},
                      MalformedCase{"IntOverflow", SaveType::Int32, "2147483648", "2147483648 is out of range"},
                      MalformedCase{"Int64Garbage", SaveType::Int64, "12abc", "'12abc' is not a whole number"},
                      MalformedCase{"BoolTwo", SaveType::Bool, "2", "2 is not a bool"},
                      MalformedCase{"NegativeDate", SaveType::DateTime, "-1", "date-time ticks -1 out of range"},
                      MalformedCase{"UnknownTag", static_cast<SaveType>(99), "1", "unknown type tag 99"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveStoreTest, NumbersWrittenAsTextByHandStillLoad) {
    SaveStore store(Dir());
    store.WriteRaw("n", static_cast<int>(SaveType::Int32), "-17");
    store.WriteRaw("f", static_cast<int>(SaveType::Float), "2.5");
    store.WriteRaw("b", static_cast<int>(SaveType::Bool), "1");
    EXPECT_EQ(store.Load("n", 0), -17);
    EXPECT_EQ(store.Load("f", 0.0f), 2.5f);
    EXPECT_TRUE(store.Load("b", false));
}

TEST_F(SaveStoreTest, NonFiniteNumbersAreNeverSaved) {
    SaveStore store(Dir());
    store.Save("CURRENCY_MAIN", 10.0f);
    store.Save("CURRENCY_MAIN", std::numeric_limits<float>::quiet_NaN());
    store.Save("CURRENCY_MAIN", std::numeric_limits<float>::infinity());
    store.Save("ratio", -std::numeric_limits<double>::infinity());
    ExpectErrors(3, "refused to save a non-finite number");
    EXPECT_EQ(store.Load("CURRENCY_MAIN", 0.0f), 10.0f);
    EXPECT_FALSE(store.KeyExists("ratio"));
    EXPECT_EQ(SaveStore(Dir()).Load("CURRENCY_MAIN", 0.0f), 10.0f);
}

// What a load refuses is refused on save, so that the run that saved a value and every later
// run read the same thing.
struct RefusedJsonCase {
    const char* name;
    std::function<bool(SaveStore&)> save;
    const char* reason;
};

void PrintTo(const RefusedJsonCase& c, std::ostream* out) { *out << c.name; }

class SaveStoreRefusedJsonTest : public SaveStoreTest, public ::testing::WithParamInterface<RefusedJsonCase> {};

// Arrays inside arrays, `depth` levels in all.
json Nested(int depth) {
    json value = json::array();
    for (int i = 1; i < depth; ++i) value = json::array({std::move(value)});
    return value;
}

TEST_P(SaveStoreRefusedJsonTest, IsRefusedWithOneErrorLineAndTheStoredValueStays) {
    const RefusedJsonCase& c = GetParam();
    SaveStore store(Dir());
    const json kept = {{"level", 3}};
    ASSERT_TRUE(store.Save("record", kept));
    EXPECT_FALSE(c.save(store));
    ExpectErrors(1, std::string("Save file 'SaveFile.es3': refused to save 'record' as JSON (") + c.reason);
    EXPECT_EQ(store.Load("record", json()), kept);
    EXPECT_EQ(SaveStore(Dir()).Load("record", json()), kept);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SaveStoreRefusedJsonTest,
    ::testing::Values(
        RefusedJsonCase{"NestedTooDeep", [](SaveStore& s) { return s.Save("record", Nested(SaveFile::MaxJsonDepth + 1)); },
                        "it is nested deeper than 256 levels"},
        RefusedJsonCase{"BadUtf8InAString", [](SaveStore& s) { return s.Save("record", json{{"name", "Ann\xC3"}}); },
                        "it is not valid UTF-8: incomplete UTF-8 string; last byte: 0xC3"},
        RefusedJsonCase{"BadUtf8InAKey", [](SaveStore& s) { return s.Save("record", json{{"\xED\xA0\x80", 1}}); },
                        "it is not valid UTF-8"},
        RefusedJsonCase{"NonFiniteNumber",
                        [](SaveStore& s) { return s.Save("record", json{{"progress", std::numeric_limits<double>::infinity()}}); },
                        "it holds a non-finite number"},
        RefusedJsonCase{"TextNestedTooDeep",
                        [](SaveStore& s) { return s.SaveJsonText("record", std::string(257, '[') + std::string(257, ']')); },
                        "it is nested deeper than 256 levels"},
        RefusedJsonCase{"TextWithBadUtf8", [](SaveStore& s) { return s.SaveJsonText("record", "{\"name\":\"\xFF\"}"); },
                        "it is not valid UTF-8"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveStoreTest, JsonAtTheDepthLimitWithAnyTextSurvivesARestartUnchanged) {
    const json deepest = Nested(SaveFile::MaxJsonDepth);
    const json text = {{"name", "\xD0\xA1 \xE2\x9C\x93 \xF0\x9F\x8E\xAE"}, {"nul", std::string("a\0b", 3)}, {"braces", "[[[{"}};
    const std::string manyOpens = "[\"" + std::string(300, '[') + "\"]";
    {
        SaveStore store(Dir());
        EXPECT_TRUE(store.Save("deepest", deepest));
        EXPECT_TRUE(store.Save("text", text));
        EXPECT_TRUE(store.SaveJsonText("opens", manyOpens)) << "brackets inside a string do not nest";
        EXPECT_TRUE(store.SaveJsonText("deepest_text", deepest.dump()));
    }
    SaveStore restarted(Dir());
    EXPECT_EQ(restarted.Load("deepest", json()), deepest);
    EXPECT_EQ(restarted.Load("text", json()), text);
    EXPECT_EQ(restarted.Load("opens", json()), json::parse(manyOpens));
    EXPECT_EQ(restarted.Load("deepest_text", json()), deepest);
}

// --- Damaged files ---

// A database of several pages, built in a folder of its own.
std::string HealthyDatabaseBytes(const std::filesystem::path& dir) {
    const std::filesystem::path scratch = dir / "healthy";
    {
        SaveStore store(scratch);
        for (int i = 0; i < 400; ++i) store.Save("key_" + std::to_string(i), "value " + std::string(40, 'x'));
    }
    const std::string bytes = ReadBytes(scratch / std::string(SaveStore::DefaultFileName));
    std::filesystem::remove_all(scratch);
    return bytes;
}

void MakeForeignDatabase(const std::filesystem::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

struct DamageCase {
    const char* name;
    // Null for a sound database made by `sql`.
    void (*make)(const std::filesystem::path& dir, const std::filesystem::path& file);
    const char* reason;
    const char* sql = nullptr;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class SaveStoreDamageTest : public SaveStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(SaveStoreDamageTest, IsSetAsideWithOneErrorLineAndAFreshFileTakesOver) {
    const DamageCase& c = GetParam();
    for (const std::string& file : {std::string(SaveStore::DefaultFileName), CurrenciesFile}) {
        SCOPED_TRACE(file);
        const std::filesystem::path path = Dir() / file;
        if (c.make != nullptr) c.make(Dir(), path);
        else MakeForeignDatabase(path, c.sql);
        std::filesystem::remove(Dir() / (file + "-wal"));
        std::filesystem::remove(Dir() / (file + "-shm"));
        const std::string damagedBytes = ReadBytes(path);
        {
            SaveStore store(Dir());
            EXPECT_EQ(store.Load("key_1", "default", file), "default");
            EXPECT_FALSE(store.KeyExists("key_1", file));
            ExpectErrors(1, "Save file '" + file + "' is damaged (" + c.reason);
            ExpectErrors(0);
            store.Save("CURRENCY_MAIN", 3.0f, file);
            EXPECT_EQ(store.Load("CURRENCY_MAIN", 0.0f, file), 3.0f);
        }
        const std::string asideBytes = ReadBytes(AsidePath(1, file));
        EXPECT_TRUE(asideBytes == damagedBytes) << "the copy set aside has " << asideBytes.size() << " bytes, the damaged file had "
                                                << damagedBytes.size() << " (or they differ)";
        SaveStore restarted(Dir());
        EXPECT_EQ(restarted.Load("CURRENCY_MAIN", 0.0f, file), 3.0f);
        ExpectErrors(0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveStoreDamageTest,
    ::testing::Values(
        DamageCase{"Garbage",
                   [](const std::filesystem::path&, const std::filesystem::path& file) {
                       std::string bytes(8192, '\0');
                       for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919) % 251);
                       WriteBytes(file, bytes);
                   },
                   "file is not a database"},
        DamageCase{"TextFile",
                   [](const std::filesystem::path&, const std::filesystem::path& file) {
                       WriteBytes(file, "{\"CURRENCY_MAIN\": 100}\n");
                   },
                   "file is not a database"},
        DamageCase{"TruncatedDatabase",
                   [](const std::filesystem::path& dir, const std::filesystem::path& file) {
                       const std::string bytes = HealthyDatabaseBytes(dir);
                       WriteBytes(file, bytes.substr(0, bytes.size() / 2 + 100));
                   },
                   ""},
        DamageCase{"ForeignTable", nullptr, "not a save file: unexpected table 'scores'",
                   "CREATE TABLE scores(name TEXT, points INTEGER)"},
        DamageCase{"WrongColumns", nullptr, "not a save file: table 'entries' has columns (k,v)",
                   "CREATE TABLE entries(k TEXT PRIMARY KEY, v)"},
        // Tables that look right but would not give back what was saved.
        DamageCase{"KeysAsNumbers", nullptr,
                   "not a save file: in table 'entries', its key column stores keys as numbers (declared 'INT')",
                   "CREATE TABLE entries(key INT PRIMARY KEY NOT NULL, type, value) WITHOUT ROWID"},
        DamageCase{"KeysIgnoringCase", nullptr, "not a save file: in table 'entries', its keys compare by 'NOCASE'",
                   "CREATE TABLE entries(key TEXT, type, value, PRIMARY KEY(key COLLATE NOCASE))"},
        DamageCase{"UniqueValues", nullptr, "not a save file: in table 'entries', a column besides the key is unique",
                   "CREATE TABLE entries(key TEXT PRIMARY KEY, type, value UNIQUE)"},
        DamageCase{"ValuesAsText", nullptr,
                   "not a save file: in table 'entries', its value column converts values (declared 'VARCHAR(20)')",
                   "CREATE TABLE entries(key TEXT PRIMARY KEY, type, value VARCHAR(20))"},
        DamageCase{"KeyAndTypeAsPrimaryKey", nullptr,
                   "not a save file: in table 'entries', its primary key is more than the key column",
                   "CREATE TABLE entries(key TEXT, type, value, PRIMARY KEY(key, type)) WITHOUT ROWID"},
        DamageCase{"GeneratedColumn", nullptr, "not a save file: table 'entries' has columns (key,type,value,size)",
                   "CREATE TABLE entries(key TEXT PRIMARY KEY, type, value, size AS (length(value)))"},
        DamageCase{"TriggerAdded", nullptr, "not a save file: unexpected table 'log'",
                   "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
                   "CREATE TABLE log(x); CREATE TRIGGER t AFTER INSERT ON entries BEGIN INSERT INTO log VALUES(1); END;"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveStoreTest, AnEarlierDamagedCopyIsNeverOverwritten) {
    WriteBytes(DefaultPath(), "first garbage");
    SaveStore(Dir()).Load("k", 0);
    WriteBytes(DefaultPath(), "second garbage");
    WriteBytes(AsidePath(2), "someone else's file");
    SaveStore(Dir()).Load("k", 0);
    ExpectErrors(2, "is damaged");
    EXPECT_EQ(ReadBytes(AsidePath(1)), "first garbage");
    EXPECT_EQ(ReadBytes(AsidePath(2)), "someone else's file");
    EXPECT_EQ(ReadBytes(AsidePath(3)), "second garbage");
}

TEST_F(SaveStoreTest, AnEmptyFileIsAnEmptyDatabaseNotDamage) {
    WriteBytes(DefaultPath(), "");
    SaveStore store(Dir());
    EXPECT_EQ(store.Load("k", 4), 4);
    store.Save("k", 5);
    EXPECT_EQ(SaveStore(Dir()).Load("k", 0), 5);
    EXPECT_FALSE(std::filesystem::exists(AsidePath(1)));
}

TEST_F(SaveStoreTest, AFileThatCannotBeOpenedIsLeftAloneAndItsWritesWaitUntilItCanBe) {
    std::filesystem::create_directory(DefaultPath());
    SaveStore store(Dir());
    EXPECT_FALSE(store.Save("k", 5));
    EXPECT_FALSE(store.Save("gone", 1));
    EXPECT_FALSE(store.DeleteKey("gone"));
    EXPECT_FALSE(store.Save("k", 6));
    EXPECT_EQ(store.Load("k", 0), 6);
    ExpectErrors(1, "Save file 'SaveFile.es3' cannot be opened");
    EXPECT_FALSE(store.DeleteFile());
    ExpectErrors(1, "could not delete 'SaveFile.es3' (it is a folder)");
    EXPECT_TRUE(std::filesystem::is_directory(DefaultPath()));
    EXPECT_FALSE(std::filesystem::exists(AsidePath(1)));

    // Deleting the file dropped what was pending; what follows waits for the folder to go.
    EXPECT_FALSE(store.Save("k", 7));
    EXPECT_FALSE(store.RetryPending());
    std::filesystem::remove(DefaultPath());
    EXPECT_TRUE(store.Save("other", 1));
    ExpectLog(LogLevel::Info, 1, "Save file 'SaveFile.es3': 2 pending entries are written at last");
    SaveStore restarted(Dir());
    EXPECT_EQ(restarted.Load("k", 0), 7);
    EXPECT_EQ(restarted.Load("other", 0), 1);
}

TEST_F(SaveStoreTest, DeleteFileRemovesTheDatabaseAndLaterLoadsSeeDefaults) {
    SaveStore store(Dir());
    store.Save("last_receive_income_time", SaveDateTime{1000}, "IdleData.es3");
    store.Save("idle_level_0", 4, "IdleData.es3");
    store.Save("battles_count", 2);
    ASSERT_TRUE(store.FileExists("IdleData.es3"));

    store.DeleteFile("IdleData.es3");
    EXPECT_FALSE(store.FileExists("IdleData.es3"));
    for (const char* suffix : {"", "-wal", "-shm"})
        EXPECT_FALSE(std::filesystem::exists(Dir() / (std::string("IdleData.es3") + suffix))) << suffix;
    EXPECT_EQ(store.Load("idle_level_0", 1, "IdleData.es3"), 1);
    EXPECT_FALSE(store.KeyExists("last_receive_income_time", "IdleData.es3"));
    EXPECT_EQ(store.Load("battles_count", 0), 2);

    store.Save("idle_level_0", 5, "IdleData.es3");
    SaveStore restarted(Dir());
    EXPECT_EQ(restarted.Load("idle_level_0", 1, "IdleData.es3"), 5);
    EXPECT_FALSE(restarted.KeyExists("last_receive_income_time", "IdleData.es3"));
}

TEST_F(SaveStoreTest, RefusedFileNamesNeverReachTheDisk) {
    const std::filesystem::path outside = Dir() / "outside";
    SaveStore store(Dir() / "data");
    const std::string names[] = {"../outside", "a/b", "/tmp/x.es3", "a\\b", ".", "..", std::string("a\0b", 3)};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        store.Save("k", 1, name);
        EXPECT_EQ(store.Load("k", 7, name), 7);
        EXPECT_FALSE(store.KeyExists("k", name));
        EXPECT_FALSE(store.FileExists(name));
        store.DeleteFile(name);
        ExpectErrors(5, "is refused");
    }
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_TRUE(std::filesystem::is_empty(Dir() / "data"));
}

}  // namespace
}  // namespace engine
