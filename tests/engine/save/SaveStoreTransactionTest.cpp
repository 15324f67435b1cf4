// Several writes as one commit, within one file or across files: all of them or none, also when
// the commit fails or a file refuses its part.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/save/SaveFile.h"
#include "engine/save/SaveStore.h"
#include "tests/engine/save/SaveTestSupport.h"

namespace engine {
namespace {

using nlohmann::json;
using savetest::FullDisk;

// First letter is the Cyrillic capital Es (U+0421), not a Latin C.
const std::string CurrenciesFile = "\xD0\xA1urrenciesData.es3";

// Rows the journal still holds (-1 when it cannot be read).
int JournalRows(const std::filesystem::path& dir) {
    sqlite3* db = nullptr;
    int rows = -1;
    const std::filesystem::path path = dir / std::string(SaveStore::TransactionsFileName);
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM entries", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            rows = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

class SaveStoreTransactionTest : public savetest::SaveTestBase {
protected:
    // The shop's purchase: the money leaves one file, the skin arrives in another.
    static bool Buy(SaveStore& store, float balance, const std::string& skin) {
        store.Save("CURRENCY_MAIN", balance, CurrenciesFile);
        json owned = store.Load("char_purchased_skins_key", json::array());
        owned.push_back(skin);
        return store.Save("char_purchased_skins_key", owned);
    }
    static void ExpectBought(SaveStore& store, float balance, const json& owned) {
        EXPECT_EQ(store.Load("CURRENCY_MAIN", -1.0f, CurrenciesFile), balance);
        EXPECT_EQ(store.Load("char_purchased_skins_key", json()), owned);
    }
    static void ExpectBought(SaveStore&& restarted, float balance, const json& owned) { ExpectBought(restarted, balance, owned); }
};

TEST_F(SaveStoreTransactionTest, WritesInSeveralFilesCommitTogetherAndTheBodySeesThem) {
    SaveStore store(Dir());
    ASSERT_TRUE(store.Save("CURRENCY_MAIN", 100.0f, CurrenciesFile));
    ASSERT_TRUE(store.Save("old_key", 1));
    const TransactionResult result = store.Transact([&] {
        if (!Buy(store, 60.0f, "ninja")) return false;
        EXPECT_EQ(store.Load("CURRENCY_MAIN", 0.0f, CurrenciesFile), 60.0f);
        return store.DeleteKey("old_key");
    });
    EXPECT_EQ(result, TransactionResult::Committed);
    EXPECT_FALSE(store.HasPending());
    EXPECT_EQ(JournalRows(Dir()), 0) << "the journal keeps nothing once every file has its part";

    SaveStore restarted(Dir());
    ExpectBought(restarted, 60.0f, json::array({"ninja"}));
    EXPECT_FALSE(restarted.KeyExists("old_key"));
}

TEST_F(SaveStoreTransactionTest, ATransactionWithinOneFileNeedsNoJournal) {
    SaveStore store(Dir());
    EXPECT_EQ(store.Transact([&] { return store.Save("a", 1) && store.Save("b", std::string(100'000, 'b')); }),
              TransactionResult::Committed);
    EXPECT_FALSE(std::filesystem::exists(Dir() / std::string(SaveStore::TransactionsFileName)));
    SaveStore restarted(Dir());
    EXPECT_EQ(restarted.Load("a", 0), 1);
    EXPECT_EQ(restarted.Load("b", std::string()).size(), 100'000u);
}

struct RollBackCase {
    const char* name;
    // The last act of the body; answers what the body answers.
    std::function<bool(SaveStore&)> finish;
    int errors;
    const char* error;
};

void PrintTo(const RollBackCase& c, std::ostream* out) { *out << c.name; }

class SaveStoreRollBackTest : public SaveStoreTransactionTest, public ::testing::WithParamInterface<RollBackCase> {};

TEST_P(SaveStoreRollBackTest, UndoesEveryWriteOfTheBody) {
    const RollBackCase& c = GetParam();
    SaveStore store(Dir());
    ASSERT_TRUE(store.Save("CURRENCY_MAIN", 100.0f, CurrenciesFile));
    ASSERT_TRUE(store.Save("char_purchased_skins_key", json::array({"base"})));
    ASSERT_TRUE(store.Save("tries", 3));
    const TransactionResult result = store.Transact([&] {
        Buy(store, 60.0f, "ninja");
        store.DeleteKey("tries");
        store.Save("new_key", 1, "IdleData.es3");
        return c.finish(store);
    });
    EXPECT_EQ(result, TransactionResult::RolledBack);
    ExpectErrors(c.errors, c.error);

    for (SaveStore* view : {&store, static_cast<SaveStore*>(nullptr)}) {
        SaveStore restarted(Dir());
        SaveStore& s = view != nullptr ? *view : restarted;
        ExpectBought(s, 100.0f, json::array({"base"}));
        EXPECT_EQ(s.Load("tries", 0), 3);
        EXPECT_FALSE(s.KeyExists("new_key", "IdleData.es3"));
        EXPECT_FALSE(s.HasPending());
    }
    EXPECT_FALSE(std::filesystem::exists(Dir() / "IdleData.es3"));
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, SaveStoreRollBackTest,
    ::testing::Values(RollBackCase{"AnswersFalse", [](SaveStore&) { return false; }, 0, ""},
                      RollBackCase{"RefusedNumber",
                                   [](SaveStore& s) {
                                       s.Save("ratio", std::numeric_limits<float>::quiet_NaN());
                                       return true;
                                   },
                                   1, "refused to save a non-finite number"},
                      RollBackCase{"RefusedJson",
                                   [](SaveStore& s) {
                                       s.Save("record", json(std::string("\xFF")));
                                       return true;
                                   },
                                   1, "refused to save 'record' as JSON (it is not valid UTF-8"},
                      RollBackCase{"RefusedFileName", [](SaveStore& s) { return s.Save("k", 1, "../x") || true; }, 1,
                                   "is refused"},
                      RollBackCase{"DeletesAFile", [](SaveStore& s) { return s.DeleteFile(CurrenciesFile) || true; }, 1,
                                   "cannot be deleted inside a transaction"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveStoreTransactionTest, AnExceptionFromTheBodyRollsBackAndPropagates) {
    SaveStore store(Dir());
    ASSERT_TRUE(store.Save("CURRENCY_MAIN", 100.0f, CurrenciesFile));
    EXPECT_THROW(store.Transact([&]() -> bool {
        Buy(store, 60.0f, "ninja");
        throw std::runtime_error("shop closed");
    }),
                 std::runtime_error);
    ExpectBought(store, 100.0f, json());
    // The store is usable again: the next transaction is a fresh one.
    EXPECT_EQ(store.Transact([&] { return Buy(store, 50.0f, "ninja"); }), TransactionResult::Committed);
    ExpectBought(SaveStore(Dir()), 50.0f, json::array({"ninja"}));
}

TEST_F(SaveStoreTransactionTest, ANestedTransactionJoinsTheOuterOneAndRollsBackOnlyItsOwnWrites) {
    SaveStore store(Dir());
    const TransactionResult outer = store.Transact([&] {
        store.Save("outer", 1);
        EXPECT_EQ(store.Transact([&] {
            store.Save("refused", 2);
            return false;
        }),
                  TransactionResult::RolledBack);
        EXPECT_FALSE(store.KeyExists("refused"));
        EXPECT_EQ(store.Transact([&] { return store.Save("inner", 3, CurrenciesFile); }), TransactionResult::Pending);
        EXPECT_FALSE(SaveStore(Dir()).KeyExists("inner", CurrenciesFile)) << "nothing reaches the disk before the outer commit";
        return true;
    });
    EXPECT_EQ(outer, TransactionResult::Committed);
    SaveStore restarted(Dir());
    EXPECT_EQ(restarted.Load("outer", 0), 1);
    EXPECT_EQ(restarted.Load("inner", 0, CurrenciesFile), 3);
    EXPECT_FALSE(restarted.KeyExists("refused"));
}

TEST_F(SaveStoreTransactionTest, ACommitThatFailsStaysPendingAndReachesTheDiskWhole) {
    SaveStore store(Dir());
    ASSERT_TRUE(store.Save("CURRENCY_MAIN", 100.0f, CurrenciesFile));
    ASSERT_EQ(store.Transact([&] { return Buy(store, 100.0f, "base"); }), TransactionResult::Committed);
    {
        FullDisk full(Dir());
        EXPECT_EQ(store.Transact([&] { return Buy(store, 60.0f, "ninja"); }), TransactionResult::Pending);
        ExpectErrors(1, "Save store: a commit over 'SaveFile.es3', '" + CurrenciesFile +
                            "' could not be written to 'SaveTransactions.db'");
        ExpectBought(store, 60.0f, json::array({"base", "ninja"}));
        // Either file alone would split the purchase: each waits for the other.
        EXPECT_FALSE(store.Save("keys_currency", 1.0f, CurrenciesFile));
        EXPECT_FALSE(store.RetryPending());
        ExpectBought(SaveStore(Dir()), 100.0f, json::array({"base"}));
        ExpectErrors(0);
    }
    EXPECT_TRUE(store.Save("battles_count", 1));
    ExpectLog(LogLevel::Info, 1, "Save store: the pending commit over several files is written at last");
    EXPECT_FALSE(store.HasPending());
    SaveStore restarted(Dir());
    ExpectBought(restarted, 60.0f, json::array({"base", "ninja"}));
    EXPECT_EQ(restarted.Load("keys_currency", 0.0f, CurrenciesFile), 1.0f);
    EXPECT_EQ(restarted.Load("battles_count", 0), 1);
}

TEST_F(SaveStoreTransactionTest, APartThatItsFileRefusesIsFinishedFromTheJournal) {
    SaveStore store(Dir());
    ASSERT_TRUE(store.Save("char_purchased_skins_key", json::array()));
    store.SetReadOnlyForTest(true);
    // Committed: the journal holds it, though the default file does not yet.
    EXPECT_EQ(store.Transact([&] { return Buy(store, 60.0f, "ninja"); }), TransactionResult::Committed);
    ExpectErrors(1, "Save file 'SaveFile.es3': could not write 'char_purchased_skins_key'");
    ExpectBought(store, 60.0f, json::array({"ninja"}));
    EXPECT_TRUE(store.HasPending());
    EXPECT_EQ(JournalRows(Dir()), 1) << "only the refused part stays";
    // Until the file takes them, its writes are safe in the journal, which keeps one row a key.
    for (int count = 1; count <= 3; ++count) EXPECT_TRUE(store.Save("battles_count", count));
    EXPECT_EQ(JournalRows(Dir()), 2);
    {
        // A restart finishes the commit from the journal.
        SaveStore restarted(Dir());
        ExpectBought(restarted, 60.0f, json::array({"ninja"}));
        EXPECT_EQ(restarted.Load("battles_count", 0), 3);
        ExpectLog(LogLevel::Info, 1, "Save store: writing 2 entries of a commit over several files that was cut short");
        EXPECT_FALSE(restarted.HasPending());
        EXPECT_EQ(JournalRows(Dir()), 0);
    }
    store.SetReadOnlyForTest(false);
    EXPECT_TRUE(store.RetryPending());
    ExpectLog(LogLevel::Info, 1, "Save file 'SaveFile.es3': 2 pending entries are written at last");
    ExpectBought(SaveStore(Dir()), 60.0f, json::array({"ninja"}));
}

TEST_F(SaveStoreTransactionTest, ADeletedFileDoesNotComeBackFromTheJournal) {
    {
        SaveStore store(Dir());
        store.SetReadOnlyForTest(true);
        ASSERT_EQ(store.Transact([&] { return Buy(store, 60.0f, "ninja"); }), TransactionResult::Committed);
        ExpectErrors(1, "could not write");
        EXPECT_TRUE(store.DeleteFile());
        EXPECT_FALSE(store.HasPending());
    }
    SaveStore restarted(Dir());
    EXPECT_FALSE(restarted.KeyExists("char_purchased_skins_key"));
    EXPECT_EQ(restarted.Load("CURRENCY_MAIN", 0.0f, CurrenciesFile), 60.0f);
    EXPECT_EQ(JournalRows(Dir()), 0);
}

TEST_F(SaveStoreTransactionTest, UnreadableJournalRowsAreDroppedAndTheRestIsFinished) {
    {
        // Rows as a forged or damaged journal might hold them.
        SaveFile journal(Dir() / std::string(SaveStore::TransactionsFileName), "journal");
        journal.WriteRaw("no sequence", static_cast<int>(SaveType::Int32), "1");
        journal.WriteRaw("00000000000000000001/../outside/k", static_cast<int>(SaveType::Int32), "1");
        journal.WriteRaw("00000000000000000002/SaveFile.es3/battles_count", static_cast<int>(SaveType::Int32), "7");
        journal.WriteRaw("00000000000000000001/SaveFile.es3/battles_count", static_cast<int>(SaveType::Int32), "6");
    }
    {
        SaveStore store(Dir());
        ExpectLog(LogLevel::Error, 1, "Save transactions file 'SaveTransactions.db': 2 unreadable row(s) are dropped");
        ExpectLog(LogLevel::Info, 1, "writing 2 entries");
        EXPECT_EQ(store.Load("battles_count", 0), 7) << "the later commit wins";
    }
    EXPECT_EQ(JournalRows(Dir()), 0);
    EXPECT_FALSE(std::filesystem::exists(Dir().parent_path() / "outside"));
}

}  // namespace
}  // namespace engine
