// Writes that cannot reach the disk: the caller learns it, loads keep answering the value, and
// the value reaches the disk with a later write, at pause or at quit once the disk allows it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "engine/save/PreferencesStore.h"
#include "engine/save/SaveStore.h"
#include "tests/engine/save/SaveTestSupport.h"

namespace engine {
namespace {

using savetest::FullDisk;
using savetest::ReadOnlyFolder;

// First letter is the Cyrillic capital Es (U+0421), not a Latin C.
const std::string CurrenciesFile = "\xD0\xA1urrenciesData.es3";

class SaveStoreFailureTest : public savetest::SaveTestBase {};

// One way to make the writes of an open store fail; each fault goes through the same saves, retry
// and restart.
struct WriteFault {
    const char* name;
    // Begins the fault on an open store; it lasts while the returned guard lives.
    std::function<std::shared_ptr<void>(SaveStore& store, const std::filesystem::path& dir)> begin;
    // Text expected in the error line right after the opening bracket that follows the key's name.
    const char* reason;
};

void PrintTo(const WriteFault& fault, std::ostream* out) { *out << fault.name; }

class SaveStoreWriteFaultTest : public SaveStoreFailureTest, public ::testing::WithParamInterface<WriteFault> {};

TEST_P(SaveStoreWriteFaultTest, AFailedWriteAnswersFalseStaysPendingAndIsWrittenWithTheNextWrite) {
    SaveStore store(Dir());
    // Both keys are stored first, so that the failed overwrite and the failed delete below each
    // leave an old entry on disk.
    ASSERT_TRUE(store.Save("CURRENCY_MAIN", 10.0f, CurrenciesFile));
    ASSERT_TRUE(store.Save("keys_currency", 1.0f, CurrenciesFile));
    {
        const std::shared_ptr<void> fault = GetParam().begin(store, Dir());
        EXPECT_FALSE(store.Save("CURRENCY_MAIN", 20.0f, CurrenciesFile));
        EXPECT_FALSE(store.Save("big", std::string(300'000, 'x'), CurrenciesFile));
        EXPECT_FALSE(store.DeleteKey("keys_currency", CurrenciesFile));
        EXPECT_FALSE(store.Save("CURRENCY_MAIN", 30.0f, CurrenciesFile));
        // Four calls failed but one error line is expected, naming the first key: further failures
        // while the file is pending add none.
        ExpectErrors(1, "Save file '" + CurrenciesFile + "': could not write 'CURRENCY_MAIN' (" + GetParam().reason);
        EXPECT_TRUE(store.HasPending());
        EXPECT_FALSE(store.RetryPending());

        // This run answers the values it was given; the disk still holds the old ones.
        EXPECT_EQ(store.Load("CURRENCY_MAIN", 0.0f, CurrenciesFile), 30.0f);
        EXPECT_FALSE(store.KeyExists("keys_currency", CurrenciesFile));
        EXPECT_EQ(store.ReadRaw("CURRENCY_MAIN", CurrenciesFile)->text, "10");
    }
    EXPECT_TRUE(store.Save("other", 1));
    // Also covers the failed RetryPending above, which must not log an error of its own.
    ExpectErrors(0);
    EXPECT_TRUE(store.HasPending()) << "a write to another file leaves this one pending";
    // The fault ended with its guard, and this write to the same file takes the waiting changes
    // with it: the overwrite to 30, the 300,000 characters and the deletion.
    EXPECT_TRUE(store.Save("CURRENCY_PREMIUM", 2.0f, CurrenciesFile));
    ExpectLog(LogLevel::Info, 1, "Save file '" + CurrenciesFile + "': 4 pending entries are written at last");
    EXPECT_FALSE(store.HasPending());

    SaveStore restarted(Dir());
    EXPECT_EQ(restarted.Load("CURRENCY_MAIN", 0.0f, CurrenciesFile), 30.0f);
    EXPECT_EQ(restarted.Load("big", std::string(), CurrenciesFile).size(), 300'000u);
    EXPECT_FALSE(restarted.KeyExists("keys_currency", CurrenciesFile));
    EXPECT_EQ(restarted.Load("CURRENCY_PREMIUM", 0.0f, CurrenciesFile), 2.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SaveStoreWriteFaultTest,
    ::testing::Values(
        WriteFault{"ReadOnlyDatabase",
                   [](SaveStore& store, const std::filesystem::path&) {
                       store.SetReadOnlyForTest(true, CurrenciesFile);
                       // The pointer owns nothing: its deleter leaves the store alive and just
                       // lifts the read-only state, so the store must outlive the guard. The test
                       // declares it in the outer scope.
                       return std::shared_ptr<void>(&store, [](SaveStore* s) { s->SetReadOnlyForTest(false, CurrenciesFile); });
                   },
                   "attempt to write a readonly database"},
        WriteFault{"FullDisk",
                   [](SaveStore&, const std::filesystem::path& dir) { return std::shared_ptr<void>(std::make_shared<FullDisk>(dir)); },
                   "disk I/O error"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveStoreFailureTest, PendingWritesAreRetriedWhenTheGamePausesOrQuitsButNotOnResume) {
    SaveStore& store = _runtime.Save();
    PreferencesStore& prefs = _runtime.Prefs();
    ASSERT_TRUE(store.Save("battles_count", 1));
    ASSERT_TRUE(prefs.SetInt("LoseStreakCounter", 1));
    {
        FullDisk full(_runtime.Options().dataDir);
        EXPECT_FALSE(store.Save("battles_count", 2));
        EXPECT_FALSE(prefs.SetInt("LoseStreakCounter", 2));
        // One error from each store, as both keep their files in the folder that the full disk
        // affects.
        ExpectErrors(2, "could not write");
    }
    // The disk has room again, yet false (a resume) must leave the writes waiting; the pause that
    // follows writes them, with one log line per store.
    _runtime.NotifyPause(false);
    ExpectErrors(0);
    EXPECT_TRUE(store.HasPending());
    _runtime.NotifyPause(true);
    ExpectLog(LogLevel::Info, 2, "1 pending entry is written at last");
    EXPECT_FALSE(store.HasPending());
    // New stores are opened because the old one would answer 2 from memory even if nothing had
    // been written.
    EXPECT_EQ(SaveStore(_runtime.Options().dataDir).Load("battles_count", 0), 2);
    EXPECT_EQ(PreferencesStore(_runtime.Options().dataDir).GetInt("LoseStreakCounter", 0), 2);

    // The same wait again, ended by quit instead of pause. The pause left nothing pending, so this
    // failure logs a new error; the read-only state is lifted before quitting so that the retry
    // can succeed.
    store.SetReadOnlyForTest(true);
    EXPECT_FALSE(store.Save("battles_count", 3));
    ExpectErrors(1, "could not write 'battles_count'");
    store.SetReadOnlyForTest(false);
    _runtime.NotifyQuit();
    ExpectLog(LogLevel::Info, 1, "Save file 'SaveFile.es3': 1 pending entry is written at last");
    EXPECT_EQ(SaveStore(_runtime.Options().dataDir).Load("battles_count", 0), 3);
}

// A save left by a clean exit, or by a killed game whose last commits are still in the -wal.
struct ReadOnlyCase {
    const char* name;
    // Chooses when the files are copied: true while the writer is open, so the -wal comes along,
    // false after it has closed.
    bool killedWriter;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* out) { *out << c.name; }

class SaveStoreReadOnlyFolderTest : public SaveStoreFailureTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(SaveStoreReadOnlyFolderTest, AValidSaveIsServedAndItsWritesWaitForTheFolder) {
    const std::filesystem::path folder = Dir() / "data";
    {
        SaveStore writer(Dir() / "writer");
        writer.Save("completed_levels_count", 12);
        writer.Save("CURRENCY_MAIN", 250.0f, CurrenciesFile);
        PreferencesStore(Dir() / "writer").SetInt("LoseStreakCounter", 4);
        // The killed game's files are copied while the writer still has them open.
        if (GetParam().killedWriter) std::filesystem::copy(Dir() / "writer", folder);
    }
    // Closing the last connection to a WAL database normally checkpoints it and deletes the -wal,
    // so this copy holds the main files alone. The assertion below confirms that each case got the
    // state it names.
    if (!GetParam().killedWriter) std::filesystem::copy(Dir() / "writer", folder);
    ASSERT_EQ(std::filesystem::exists(folder / "SaveFile.es3-wal"), GetParam().killedWriter);
    {
        // An optional lets reset() make the folder writable in mid-block while both stores stay
        // open with their waiting writes.
        std::optional<ReadOnlyFolder> readOnly;
        readOnly.emplace(folder);
        if (!readOnly->Active()) GTEST_SKIP() << "cannot make a folder read-only here";
        SaveStore store(folder);
        PreferencesStore prefs(folder);
        EXPECT_EQ(store.Load("completed_levels_count", 0), 12);
        EXPECT_EQ(store.Load("CURRENCY_MAIN", 0.0f, CurrenciesFile), 250.0f);
        EXPECT_EQ(prefs.GetInt("LoseStreakCounter", 0), 4);
        ExpectErrors(0);

        EXPECT_FALSE(store.Save("completed_levels_count", 13));
        EXPECT_EQ(store.Load("completed_levels_count", 0), 13);
        EXPECT_FALSE(prefs.SetInt("LoseStreakCounter", 5));
        ExpectErrors(2, "could not write");
        // This file does not exist yet and cannot be created here, so the error is about opening
        // it. The value must still wait: the restart at the end reads it as 1.
        EXPECT_FALSE(store.Save("idle_level_0", 1, "IdleData.es3"));
        ExpectErrors(1, "Save file 'IdleData.es3' cannot be opened");
        EXPECT_FALSE(store.RetryPending());
        EXPECT_FALSE(std::filesystem::exists(folder / "IdleData.es3"));
        // A second store on the folder reads 12, which shows that the 13 is held by the first
        // store and not by the disk.
        EXPECT_EQ(SaveStore(folder).Load("completed_levels_count", 0), 12);
        ExpectErrors(0);

        // Writable again, the stores write what waited.
        readOnly.reset();
        EXPECT_TRUE(store.RetryPending());
        EXPECT_TRUE(prefs.RetryPending());
        // One line for each file written: SaveFile.es3, IdleData.es3 and Preferences.db.
        ExpectLog(LogLevel::Info, 3, "written at last");
    }
    SaveStore restarted(folder);
    EXPECT_EQ(restarted.Load("completed_levels_count", 0), 13);
    EXPECT_EQ(restarted.Load("CURRENCY_MAIN", 0.0f, CurrenciesFile), 250.0f);
    EXPECT_EQ(restarted.Load("idle_level_0", 0, "IdleData.es3"), 1);
    EXPECT_EQ(PreferencesStore(folder).GetInt("LoseStreakCounter", 0), 5);
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveStoreReadOnlyFolderTest,
                         ::testing::Values(ReadOnlyCase{"LeftByACleanExit", false}, ReadOnlyCase{"LeftByAKilledGame", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
