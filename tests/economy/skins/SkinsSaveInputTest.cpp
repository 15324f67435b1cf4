// An edited or damaged save is untrusted input: each bad skin entry below is one error line,
// the family goes on with what can be used, the original entry is kept aside, and the other
// keys survive.
#include "tests/economy/skins/SkinsFixture.h"

namespace skinstest {
namespace {

class SkinsSaveInputTest : public SkinsFixture {};

// One forged entry: the label for the trace, the key, type tag and text to write, and a fragment
// of the error line it must cause.
struct BadEntry {
    const char* what;
    const char* key;
    int typeTag;
    const char* text;
    const char* error;
};

TEST_F(SkinsSaveInputTest, AnUnreadableEntryStartsEmptyWithOneErrorLineAndIsKeptAside) {
    // The entries fail at different stages: a wrong type tag, text that does not parse, and JSON
    // that parses but has the wrong shape. Each stage has its own message.
    const std::vector<BadEntry> cases = {
        {"owned list as a text", "char_purchased_skins_key", StringTag, "char_ninja", "holds a value of another type"},
        {"owned list as a map", "char_purchased_skins_key", JsonTag, R"({"char_ninja": 1})", "is not a list of skin ids"},
        {"owned list cut short", "char_purchased_skins_key", JsonTag, R"(["char_ninja")", "is not valid JSON"},
        {"progress as a list", "char_skins_progress_key", JsonTag, "[1, 2]", "is not a map of skin progress"},
        {"progress as a number", "char_skins_progress_key", IntTag, "3", "holds a value of another type"},
        {"worn skin as a number", "char_used_skins_key", IntTag, "5", "is not a skin id"},
        {"progress skin as a record", "char_last_progress_skin_key", JsonTag, "{}", "is not a skin id"},
    };
    for (const BadEntry& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        // Each case starts from a deleted save, so an entry kept aside by an earlier case with the
        // same key cannot satisfy the checks below. Forging must follow the deletion and come
        // before the restart that reads the entries.
        Save().DeleteFile();
        // A sound entry of the other family, checked at the end of the case to show that the
        // damage stays with its own key.
        Forge("weapon_purchased_skins_key", JsonTag, R"(["weapon_knife", "weapon_axe"])");
        Forge(c.key, c.typeTag, c.text);
        Restart();
        ISkinHandler& family = Chars();
        ExpectErrors(1, c.error);
        EXPECT_FALSE(family.HasResource(SkinValue("char_ninja")));
        EXPECT_EQ(Chars().UsedSkin(), "char_default");
        // The kept copy lies under the original key plus ".unreadable", with type tag and text
        // unchanged, so nothing of the player's data is lost.
        const auto aside = Save().ReadRaw(std::string(c.key) + ".unreadable");
        ASSERT_TRUE(aside.has_value());
        EXPECT_EQ(aside->typeTag, c.typeTag);
        EXPECT_EQ(aside->text, c.text);
        EXPECT_TRUE(Weapons().HasResource(SkinValue("weapon_axe")));
    }
}

TEST_F(SkinsSaveInputTest, DuplicatesAndIdsOfNoSkinAreDroppedFromTheOwnedList) {
    // Of the seven entries two are kept, the first char_ninja and char_knight. The rest are one
    // duplicate, two values that are not texts (5 and null) and two ids outside this family;
    // weapon_axe is a real skin, but of the weapon family.
    Forge("char_purchased_skins_key", JsonTag, R"(["char_ninja", "char_ninja", "char_gone", 5, null, "char_knight", "weapon_axe"])");
    Restart();
    EXPECT_EQ(Chars().UsedSkin(), "char_default");
    ExpectErrors(1, "held 1 duplicate ids ('char_ninja'); 2 entries that are no skin id; 2 ids of no skin of this family ('char_gone', 'weapon_axe')");
    // The defaults are granted after what was kept.
    EXPECT_EQ(StoredJson("char_purchased_skins_key"), (json{"char_ninja", "char_knight", "char_default", "char_extra"}));
    EXPECT_TRUE(Save().KeyExists("char_purchased_skins_key.unreadable"));
    // A further start reads the repaired list, and the ids that were kept are still owned.
    Restart();
    EXPECT_TRUE(Chars().HasResource(SkinValue("char_knight")));
}

TEST_F(SkinsSaveInputTest, ProgressIsClampedToItsRangeAndEntriesOfTheWrongShapeAreDropped) {
    // Numbers out of range are clamped: -4 becomes 0 and 99999999999 becomes 2147483647. Entries
    // without a usable type or whole-number value are dropped one by one, so the valid last entry
    // of the robot's list, type 3 with value 2, must still be read.
    Forge("char_skins_progress_key", JsonTag, R"({
        "char_robot": [{"Type": 5, "Value": -4}, {"Type": 4, "Value": 99999999999}, {"Type": 6, "Value": "abc"},
                       {"Type": 42, "Value": 1}, {"Type": 0, "Value": 2.5}, {"Value": 1}, 7, {"Type": 3, "Value": 2}],
        "char_gone": [{"Type": 5, "Value": 1}],
        "char_Pirate": 7,
        "char_ninja": [{"Type": 0, "Value": 18446744073709551615}]
    })");
    Restart();
    ISkinReward& robot = Skin("char_robot");
    EXPECT_EQ(Chars().UsedSkin(), "char_default");
    ExpectErrors(1, "'char_skins_progress_key' held");
    EXPECT_EQ(robot.GetSkinProgressInfo(SkinGetType::Ads).Value, 0);
    EXPECT_EQ(robot.GetSkinProgressInfo(SkinGetType::Level).Value, 2147483647);
    EXPECT_EQ(robot.GetSkinProgressInfo(SkinGetType::Days).Value, 2);
    EXPECT_EQ(robot.GetSkinProgressInfo(SkinGetType::PercentProgress).Value, 0);
    // The stored number is 2^64 - 1, which fits only an unsigned 64-bit integer. Read as signed it
    // would be -1 and clamp to 0, so the upper limit here proves that it is taken as a large
    // value.
    EXPECT_EQ(Skin("char_ninja").GetSkinProgressInfo(SkinGetType::MainCurrency).Value, 2147483647);
    // The pirate's entry was a plain 7 instead of a list, so no progress is recorded for it.
    EXPECT_EQ(Skin("char_Pirate").GetSkinProgressInfo(SkinGetType::PercentProgress), SkinProgressInfo{});
    // A step after the clamp adds to the clamped value.
    robot.Collect(SkinValue(1, SkinGetType::Ads, ""), true);
    EXPECT_EQ(robot.GetSkinProgressInfo(SkinGetType::Ads).Value, 1);
    // Only the robot and the ninja remain in the stored map; the unknown char_gone and the
    // malformed char_Pirate were dropped.
    EXPECT_EQ(StoredJson("char_skins_progress_key").size(), 2u);
}

TEST_F(SkinsSaveInputTest, ARememberedProgressSkinThatIsOwnedIsDrawnAnew) {
    Forge("char_purchased_skins_key", JsonTag, R"(["char_default", "char_extra", "char_knight"])");
    Forge("char_last_progress_skin_key", StringTag, "char_knight");
    Restart();
    // The remembered id is cleared because an owned skin has no progress left to make.
    EXPECT_EQ(Chars().LastProgressRewardId(), "");
    ExpectErrors(1, "names 'char_knight', a skin already owned");
    // The knight is the only first-priority progress skin, and it is owned, so the draw falls to
    // the ordinary progress list. Either of its two skins is right, as the draw is random.
    const std::string drawn = Chars().GetProgressSkin()->Id();
    EXPECT_TRUE(drawn == "char_robot" || drawn == "char_Pirate") << drawn;
}

}  // namespace
}  // namespace skinstest
