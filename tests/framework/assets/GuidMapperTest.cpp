/*
 * Checks the reading of a text file that maps GUIDs to project paths, and the lookups made on it.
 * Tests write the file into the fixture's content folder and then ask the static mapper, which
 * reads it on the first lookup or at start-up and keeps that result for the run. The order of
 * calls therefore matters: text written after the first read has no effect. A faulty line costs
 * one error line and leaves the other lines usable.
 */
#include "framework/assets/GuidMapper.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/RuntimeFixture.h"

namespace {

using Quenlow::ResourcesFramework::GuidMapper;

// Every GUID here is 32 lower-case hex digits. The fixed length is what lets a line be split into
// GUID and path without a separator.
const std::string MenuGuid = "0123456789abcdef0123456789abcdef";
const std::string OtherGuid = "fedcba9876543210fedcba9876543210";
const std::string ThirdGuid = "00000000000000000000000000000abc";
const std::string MenuPath = "Assets/Resources/Prefabs/Screens/MenuScreen.prefab";

class GuidMapperTest : public RuntimeFixture {
protected:
    void WriteMap(const std::string& text) { WriteText("Data/guids", text); }
};

TEST_F(GuidMapperTest, ALineIsTheGuidFollowedDirectlyByThePath) {
    WriteMap(MenuGuid + MenuPath + "\n" + OtherGuid + "Assets/Art/Icon.png\n");
    // Writing the file reads nothing; the first lookup below triggers the parse.
    EXPECT_FALSE(GuidMapper::IsParsed());
    EXPECT_EQ(GuidMapper::GuidToAssetPath(MenuGuid), MenuPath);
    EXPECT_EQ(GuidMapper::GuidToAssetPath(OtherGuid), "Assets/Art/Icon.png");
    EXPECT_TRUE(GuidMapper::IsParsed());
    EXPECT_EQ(GuidMapper::GuidMap().size(), 2u);
    // A GUID that is not in the map, and an empty one, both answer with an empty path.
    EXPECT_EQ(GuidMapper::GuidToAssetPath(ThirdGuid), "");
    EXPECT_EQ(GuidMapper::GuidToAssetPath(""), "");
}

TEST_F(GuidMapperTest, EmptyLinesWindowsLineEndsAByteOrderMarkAndNoFinalLineBreakAreAccepted) {
    // The mark must not end up in the first GUID, nor a carriage return in the first path. Two
    // blank lines stand between the entries, one of them a lone carriage return and line feed, and
    // neither adds an entry.
    WriteMap("\xEF\xBB\xBF" + MenuGuid + MenuPath + "\r\n\n\r\n" + OtherGuid + "Assets/Resources/A.asset");
    EXPECT_EQ(GuidMapper::GuidToAssetPath(MenuGuid), MenuPath);
    EXPECT_EQ(GuidMapper::GuidToAssetPath(OtherGuid), "Assets/Resources/A.asset");
    EXPECT_EQ(GuidMapper::GuidMap().size(), 2u);
}

TEST_F(GuidMapperTest, TheFileIsReadOnceAtStartUpAndNeverAgain) {
    WriteMap(MenuGuid + MenuPath + "\n");
    GuidMapper::RuntimeInitialize();
    EXPECT_TRUE(GuidMapper::IsParsed());
    // The new text gives the same path to a different GUID, so a second read would show whether it
    // replaced the map or was merged into it.
    WriteMap(OtherGuid + MenuPath + "\n");
    GuidMapper::Parse();
    EXPECT_EQ(GuidMapper::GuidToAssetPath(MenuGuid), MenuPath);
    EXPECT_EQ(GuidMapper::GuidToAssetPath(OtherGuid), "");
}

TEST_F(GuidMapperTest, AMissingFileIsReportedOnceAndLeavesTheMapEmptyForTheRun) {
    EXPECT_EQ(GuidMapper::GuidsPath(), (contentDir / "Data" / "guids").string());
    EXPECT_EQ(GuidMapper::GuidToAssetPath(MenuGuid), "");
    ExpectErrors(1, "GuidMapper.Error can't find file : " + GuidMapper::GuidsPath());
    // The failed read counts as the one read of the run: a file that turns up later is ignored,
    // and IsParsed is true although the map is empty.
    WriteMap(MenuGuid + MenuPath + "\n");
    EXPECT_EQ(GuidMapper::GuidToAssetPath(MenuGuid), "");
    GuidMapper::Parse();
    EXPECT_TRUE(GuidMapper::IsParsed());
    EXPECT_TRUE(GuidMapper::GuidMap().empty());
}

TEST_F(GuidMapperTest, AFolderInPlaceOfTheFileIsReportedLikeAMissingFile) {
    // The path exists here, so a bare test for existence would not notice that there is no file to
    // read.
    std::filesystem::create_directories(contentDir / "Data" / "guids");
    EXPECT_EQ(GuidMapper::GuidToAssetPath(MenuGuid), "");
    ExpectErrors(1, "GuidMapper.Error can't find file : " + GuidMapper::GuidsPath());
}

TEST_F(GuidMapperTest, AGuidGivenTwiceKeepsItsFirstPath) {
    WriteMap(MenuGuid + MenuPath + "\n" + MenuGuid + "Assets/Resources/Other.prefab\n" + OtherGuid + "Assets/B.asset\n");
    EXPECT_EQ(GuidMapper::GuidToAssetPath(MenuGuid), MenuPath);
    EXPECT_EQ(GuidMapper::GuidToAssetPath(OtherGuid), "Assets/B.asset");
    ExpectErrors(1, "line 2");
}

struct BadLine {
    // Names the case in the test listing.
    const char* what;
    // A std::string and not a C string, because one case holds a NUL that would end a C string
    // early.
    std::string line;
    // Part of the error text that tells this fault from the others.
    const char* fragment;
};

// ctest lists the case by its name instead of the record's bytes.
void PrintTo(const BadLine& bad, std::ostream* out) { *out << bad.what; }

class GuidMapperBadLineTest : public GuidMapperTest, public ::testing::WithParamInterface<BadLine> {};

// Each bad line between two good ones: one error line naming it, and both good lines kept.
TEST_P(GuidMapperBadLineTest, IsSkippedWithOneErrorLineAndTheGoodLinesStay) {
    WriteMap(MenuGuid + MenuPath + "\n" + GetParam().line + "\n" + OtherGuid + "Assets/Resources/B.asset\n");
    EXPECT_EQ(GuidMapper::GuidToAssetPath(MenuGuid), MenuPath);
    EXPECT_EQ(GuidMapper::GuidToAssetPath(OtherGuid), "Assets/Resources/B.asset");
    // Two entries and no third: the bad line must not slip in under its own GUID.
    EXPECT_EQ(GuidMapper::GuidMap().size(), 2u);
    ExpectErrors(1, "line 2");
}

TEST_P(GuidMapperBadLineTest, NamesTheFault) {
    WriteMap(GetParam().line + "\n");
    // Looks up the GUID that the line would have defined, or the whole text where the line is
    // shorter than 32 characters. This lookup also triggers the parse.
    EXPECT_EQ(GuidMapper::GuidToAssetPath(GetParam().line.substr(0, 32)), "");
    EXPECT_TRUE(GuidMapper::GuidMap().empty());
    ExpectErrors(1, GetParam().fragment);
}

// A GUID with no path after it counts as too short. Drive letters and URLs are refused as
// absolute, like a leading slash. The NUL case passes its length, 26, since the literal would
// otherwise end at the NUL: 18 characters up to the a, the NUL, and 7 for the extension.
INSTANTIATE_TEST_SUITE_P(
    Lines, GuidMapperBadLineTest,
    ::testing::Values(BadLine{"short", "0123456789abcdef", "too short"},
                      BadLine{"guidOnly", ThirdGuid, "too short"},
                      BadLine{"notHex", "Assets/Resources/Prefabs/NoGuid/Thing.prefab", "does not start with a GUID"},
                      BadLine{"upperCase", "0123456789ABCDEF0123456789ABCDEFAssets/A.asset", "does not start with a GUID"},
                      BadLine{"absolute", ThirdGuid + "/etc/passwd", "is absolute"},
                      BadLine{"drive", ThirdGuid + "C:/Windows/win.ini", "is absolute"},
                      BadLine{"url", ThirdGuid + "file:///etc/passwd", "is absolute"},
                      BadLine{"climbs", ThirdGuid + "Assets/Resources/../../../home/x.prefab", "'..'"},
                      BadLine{"climbsAtOnce", ThirdGuid + "../secret.asset", "'..'"},
                      BadLine{"backslash", ThirdGuid + "Assets\\Resources\\x.prefab", "backslash"},
                      BadLine{"nul", ThirdGuid + std::string("Assets/Resources/a\0.prefab", 26), "NUL"}),
    [](const ::testing::TestParamInfo<BadLine>& info) { return std::string(info.param.what); });

}  // namespace
