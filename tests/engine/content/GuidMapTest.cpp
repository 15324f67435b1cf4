/*
 * Checks the text map that pairs each asset's GUID with its project path: generating it, writing
 * it to Data/guids and telling how that file differs from the content. The fixture lays out four
 * files to list among others to pass over, and Expected spells out the map they must give. The
 * last test leaves the temp folder and holds the game's own content against its map.
 */
#include "engine/content/GuidMap.h"

#include <gtest/gtest.h>

#include "engine/content/ContentFile.h"
#include "tests/engine/content/ContentTestSupport.h"

namespace engine::contenttest {
namespace {

class GuidMapTest : public ContentTest {
protected:
    // The files are written in another order than the map lists them, so a map in creation order
    // would not pass.
    void WriteTree() {
        Write("Assets/Scenes/Main.scene", R"({"guid": "{G3}", "objects": []})");
        Write("Assets/Resources/Prefabs/Screens/MenuScreen.prefab", R"({"guid": "{G1}", "root": {}})");
        Write("Assets/Resources/Config/Main.asset", R"({"guid": "{G2}", "class": "ContentTest.Settings"})");
        WriteRaw("Assets/Resources/Localization/English.txt", "key\tvalue\n");
        // A text file has no room for a GUID of its own, so this sidecar supplies it; the map
        // lists the text file, not the sidecar.
        Write("Assets/Resources/Localization/English.txt.meta", R"({"guid": "{G4}"})");
        // Not assets: no sidecar, a folder's sidecar, the build settings, the map itself.
        WriteRaw("Assets/Resources/Localization/Notes.txt", "x");
        std::filesystem::create_directories(Root() / "Assets/Resources/Empty");
        // The folder exists, so the sidecar has an owner, yet {G9} must not turn up in the map.
        Write("Assets/Resources/Empty.meta", R"({"guid": "{G9}"})");
        Write("BuildSettings.json", R"({"scenes": ["Assets/Scenes/Main.scene"]})");
    }
    std::string Expected() const {
        // A line is the 32-character GUID with the path right behind it, no separator. Sorting
        // goes by path, which puts the GUIDs in the order 2, 4, 1, 3.
        return Guid(2) + "Assets/Resources/Config/Main.asset\n" + Guid(4) + "Assets/Resources/Localization/English.txt\n" +
               Guid(1) + "Assets/Resources/Prefabs/Screens/MenuScreen.prefab\n" + Guid(3) + "Assets/Scenes/Main.scene\n";
    }
};

TEST_F(GuidMapTest, ListsEveryAssetFileSortedByProjectPath) {
    WriteTree();
    int errors = 0;
    EXPECT_EQ(GenerateGuidMap(Root(), &errors), Expected());
    EXPECT_EQ(errors, 0);
    ExpectNoErrors();
}

TEST_F(GuidMapTest, CheckReportsAMissingOrStaleFileAndPassesAFreshOne) {
    WriteTree();
    EXPECT_EQ(GuidMapDifference(Root()), GuidMapFile(Root()).string() + " is missing\n");
    ASSERT_TRUE(WriteGuidMap(Root()));
    EXPECT_EQ(ReadWholeFile(GuidMapFile(Root())), std::optional<std::string>(Expected()));
    EXPECT_EQ(GuidMapDifference(Root()), "");

    // A new asset, and one removed.
    Write("Assets/Resources/Config/Extra.asset", R"({"guid": "{G5}", "class": "ContentTest.Settings"})");
    std::filesystem::remove(Root() / "Assets/Scenes/Main.scene");
    // Lines to remove come before lines to add, though Config/Extra.asset sorts ahead of
    // Scenes/Main.scene.
    EXPECT_EQ(GuidMapDifference(Root()),
              "- " + Guid(3) + "Assets/Scenes/Main.scene\n" + "+ " + Guid(5) + "Assets/Resources/Config/Extra.asset\n");

    // Same lines in another order, or with other line ends, is stale too.
    ASSERT_TRUE(WriteGuidMap(Root()));
    const std::string fresh = *ReadWholeFile(GuidMapFile(Root()));
    WriteRaw("Data/guids", fresh.substr(fresh.find('\n') + 1) + fresh.substr(0, fresh.find('\n') + 1));
    EXPECT_EQ(GuidMapDifference(Root()), "same entries, but the order, blank lines or line ends differ\n");
    ExpectNoErrors();
}

TEST_F(GuidMapTest, BadFilesAndDuplicatesAreLeftOutWithOneLineEach) {
    WriteTree();
    Write("Assets/Resources/Config/Copy.asset", R"({"guid": "{G2}", "class": "ContentTest.Settings"})");
    WriteRaw("Assets/Resources/Config/Broken.asset", "{");
    int errors = 0;
    const std::string map = GenerateGuidMap(Root(), &errors);
    // One for the broken JSON, one for the duplicate GUID; neither stops the rest from being
    // listed.
    EXPECT_EQ(errors, 2);
    const auto lines = Errors();
    ASSERT_EQ(lines.size(), 2u);
    // Compares just the start, since the JSON parser's own wording follows.
    EXPECT_EQ(lines[0].rfind("Assets/Resources/Config/Broken.asset: not valid JSON: ", 0), 0u) << lines[0];
    // "Config/Copy" sorts before "Config/Main", so the copy is first and keeps the GUID.
    EXPECT_EQ(lines[1], "Assets/Resources/Config/Main.asset: field 'guid': GUID " + Guid(2) +
                            " is already used by Assets/Resources/Config/Copy.asset; this file is left out");
    EXPECT_NE(map.find(Guid(2) + "Assets/Resources/Config/Copy.asset\n"), std::string::npos);
    EXPECT_EQ(map.find("Config/Main.asset"), std::string::npos);
}

// The map shipped with the game must match its content.
TEST(ShippedGuidMap, MatchesTheShippedContent) {
    const std::filesystem::path content = GAME_CONTENT_DIR;
    if (!std::filesystem::exists(GuidMapFile(content)))
        GTEST_SKIP() << "no " << GuidMapFile(content) << " yet; build the \"guids\" target once the content exists";
    auto log = std::make_shared<LogCapture>();
    std::string difference;
    {
        // The runtime lives in this block alone, so it is gone before the log is judged; log is
        // shared and stays.
        Runtime runtime(OptionsFor(content));
        runtime.GetLog().AddSink(log);
        difference = GuidMapDifference(content);
    }
    EXPECT_EQ(difference, "") << "content/Data/guids is stale; rebuild the \"guids\" target";
    // Unlike Errors(), this takes entries of any level: even a warning about the shipped content
    // fails.
    for (const LogEntry& entry : log->Entries()) ADD_FAILURE() << "content error: " << entry.text;
}

}  // namespace
}  // namespace engine::contenttest
