/*
 * Exercises the preferences through their public calls, opening a second PreferencesStore on the
 * same folder to play the part of a restart. Ints, floats, strings and deletions must survive it,
 * and work on a SaveStore in that folder must not touch them. A value of the wrong type or a
 * damaged file must give the caller's default, with one error logged.
 */
#include "engine/save/PreferencesStore.h"

#include <gtest/gtest.h>

#include "engine/save/SaveStore.h"
#include "tests/engine/save/SaveTestSupport.h"

namespace engine {
namespace {

class PreferencesStoreTest : public savetest::SaveTestBase {};

TEST_F(PreferencesStoreTest, ValuesAreWrittenAtOnceAndSurviveARestart) {
    PreferencesStore prefs(Dir());
    EXPECT_EQ(prefs.GetInt("LoseStreakCounter", 0), 0);
    EXPECT_FALSE(prefs.HasKey("LoseStreakCounter"));
    prefs.SetInt("LoseStreakCounter", 3);
    prefs.SetFloat("volume", 0.75f);
    prefs.SetString("language", "English");
    prefs.SetString("gone", "x");
    prefs.DeleteKey("gone");

    // The first store is still open here, so the values must be readable without waiting for its
    // destructor.
    PreferencesStore other(Dir());
    EXPECT_EQ(other.GetInt("LoseStreakCounter", 0), 3);
    EXPECT_EQ(other.GetFloat("volume", 1.0f), 0.75f);
    EXPECT_EQ(other.GetString("language", ""), "English");
    EXPECT_TRUE(other.HasKey("language"));
    EXPECT_FALSE(other.HasKey("gone"));
    EXPECT_TRUE(std::filesystem::exists(Dir() / "Preferences.db"));
}

TEST_F(PreferencesStoreTest, IsSeparateFromTheSaveFiles) {
    PreferencesStore prefs(Dir());
    SaveStore saves(Dir());
    prefs.SetInt("LoseStreakCounter", 2);
    // Both sides use the same key name: neither the 9 nor the file deletion may reach the
    // preferences' 2.
    saves.Save("LoseStreakCounter", 9);
    saves.DeleteFile();
    EXPECT_EQ(prefs.GetInt("LoseStreakCounter", 0), 2);
    EXPECT_EQ(PreferencesStore(Dir()).GetInt("LoseStreakCounter", 0), 2);
}

TEST_F(PreferencesStoreTest, AWrongTypeOrDamagedFileGivesDefaults) {
    {
        PreferencesStore prefs(Dir());
        prefs.SetString("LoseStreakCounter", "three");
        EXPECT_EQ(prefs.GetInt("LoseStreakCounter", 0), 0);
        ExpectErrors(1, "Preferences file 'Preferences.db': entry 'LoseStreakCounter' holds string");
    }
    savetest::WriteBytes(Dir() / "Preferences.db", "not a database at all, just some text");
    PreferencesStore prefs(Dir());
    EXPECT_EQ(prefs.GetInt("LoseStreakCounter", 1), 1);
    ExpectErrors(1, "Preferences file 'Preferences.db' is damaged");
    // A damaged file must not block later writes: a fresh store has to read back the 4.
    prefs.SetInt("LoseStreakCounter", 4);
    EXPECT_EQ(PreferencesStore(Dir()).GetInt("LoseStreakCounter", 0), 4);
}

}  // namespace
}  // namespace engine
