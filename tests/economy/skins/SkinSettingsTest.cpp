// Each family takes the one settings asset whose name holds its prefix, and goes on inert
// (no skin owned, every grant refused) when it has none.
#include "tests/economy/skins/SkinsFixture.h"

namespace skinstest {
namespace {

class SkinSettingsTest : public SkinsFixture {};

TEST_F(SkinSettingsTest, AFamilyWhoseSettingsAreMisnamedGetsNoneRatherThanAnotherFamilysSettings) {
    // The match is by case: "SkinsConfig_Weapons" holds "Weapon" but not the prefix "weapon", so
    // the family finds nothing.
    families[1].configName = "SkinsConfig_Weapons";
    Restart();
    EXPECT_EQ(Weapons().Config(), nullptr);
    ExpectErrors(1, "Skins 'weapon': no SkinsResourcesConfig settings asset has \"weapon\" in its name");
    EXPECT_EQ(Weapons().UsedSkinReward(), nullptr);
    EXPECT_TRUE(Weapons().AvailableSkins().empty());
    EXPECT_EQ(Weapons().GetProgressSkin(), nullptr);
    // The axe asset itself still exists, since the fixture makes the skins of a config whatever
    // its name. The grant is refused with one error, and the check below shows that nothing
    // reached the save.
    Skin("weapon_axe").Collect();
    ExpectErrors(1, "refused to grant or advance 'weapon_axe'");
    EXPECT_EQ(Save().ReadRaw("weapon_purchased_skins_key"), std::nullopt);
    EXPECT_EQ(Chars().Config()->GetName(), "SkinsConfig_char");
}

TEST_F(SkinSettingsTest, TwoSettingsAssetsWithTheSamePrefixAreReportedAndTheFirstIsUsed) {
    // This name holds "char" as well and comes later in the list, so the earlier asset wins.
    families.push_back({"SkinsConfig_char_old", {"char_ninja"}, {"char_ninja"}, {}, {}});
    Restart();
    EXPECT_EQ(Chars().Config()->GetName(), "SkinsConfig_char");
    ExpectErrors(1, "2 SkinsResourcesConfig settings assets have \"char\" in their names; the first, 'SkinsConfig_char'");
}

TEST_F(SkinSettingsTest, WithoutAnySettingsTheRegistryReportsItAndTheFamilyIsInert) {
    // Only the analytics config is left, so neither family has settings to find.
    families.clear();
    Restart();
    EXPECT_EQ(Chars().Config(), nullptr);
    ExpectErrors(1, "Config not found SkinsResourcesConfig");
    EXPECT_EQ(Chars().UsedSkin(), "");
    EXPECT_EQ(Chars().DefaultSkin(), nullptr);
    EXPECT_EQ(Chars().ValidateSkins(), "");
    // Without settings these calls must do nothing: no skin is granted and no event is sent.
    Chars().UnlockRandom();
    Chars().UseDefault();
    Chars().ResetToDefault();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SkinSettingsTest, SettingsWithoutADefaultSkinAreReported) {
    families[0].defaults = {};
    Restart();
    EXPECT_EQ(Chars().UsedSkin(), "");
    ExpectErrors(1, "settings asset 'SkinsConfig_char': field 'DefaultSkins': the first entry must be a skin");
    // Only the default is absent; the rest of the settings still works, so a skin can be granted
    // and worn.
    Skin("char_ninja").Collect();
    Skin("char_ninja").Use();
    EXPECT_EQ(Chars().UsedSkinReward(), &Skin("char_ninja"));
}

}  // namespace
}  // namespace skinstest
