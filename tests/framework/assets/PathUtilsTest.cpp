/*
 * Checks two path helpers: one cuts a path at a dot as plain text, the other makes sure that a
 * folder exists on disk.
 */
#include "framework/assets/PathUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/RuntimeFixture.h"

namespace {

using Quenlow::ResourcesFramework::PathUtils;

TEST(PathUtilsTest, RemovePathExtensionCutsAtTheLastDotBeforeTheFinalCharacter) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Without a dot before the last character the result is empty, not the input. In "a.b." the
    // final dot is passed over and the cut falls at index 1, giving "a". Dots in folder names
    // count too.
    const Case cases[] = {
        {"a.b", "a"},      {".b", ""},          {"ab", ""},         {"", ""},       {"a", ""},
        {"a.", ""},        {"a.b.", "a"},       {"a.b.c", "a.b"},   {"..", ""},     {"a..", "a"},
        {"Assets/Resources/Menu.prefab", "Assets/Resources/Menu"},  {"dir.v2/File", "dir"},
    };
    for (const Case& c : cases) EXPECT_EQ(PathUtils::RemovePathExtension(c.in), c.out) << "'" << c.in << "'";
}

class PathUtilsFolderTest : public RuntimeFixture {};

TEST_F(PathUtilsFolderTest, CheckDirectoryCreatesAMissingFolderAndReportsOneItCannotMake) {
    const std::filesystem::path folder = contentDir / "Made" / "Deeper";
    EXPECT_TRUE(PathUtils::CheckDirectory(folder));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // A folder that is already there is a success as well.
    EXPECT_TRUE(PathUtils::CheckDirectory(folder));

    // A plain file blocks its own name and everything below it, hence two errors.
    std::ofstream(contentDir / "AFile") << "x";
    EXPECT_FALSE(PathUtils::CheckDirectory(contentDir / "AFile"));
    EXPECT_FALSE(PathUtils::CheckDirectory(contentDir / "AFile" / "Below"));
    ExpectErrors(2, "can't create the folder");
}

}  // namespace
