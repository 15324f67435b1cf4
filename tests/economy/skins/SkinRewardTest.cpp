// A skin as a reward: progress steps that complete a way grant the skin, direct grants, the
// "new" mark, its states, and its fields as content writes them.
#include "engine/content/AssetDatabase.h"
#include "framework/statistics/AnalyticsKeys.h"
#include "tests/economy/skins/SkinsFixture.h"
#include "tests/support/RuntimeFixture.h"

namespace skinstest {
namespace {

using Unlock = AnalyticsKeys::Skins::UnlockSkinTypes;

class SkinRewardTest : public SkinsFixture {};

TEST_F(SkinRewardTest, VideoStepsAddUpAndTheStepThatCompletesTheWayGrantsTheSkin) {
    ISkinReward& robot = Skin("char_robot");
    // The robot has two ways, PercentProgress 100 and Ads 3; the lookup must return the entry of
    // the way asked for, with its target of 3 and not the progress made so far.
    EXPECT_EQ(robot.GetSkinInfo(SkinGetType::Ads), (SkinProgressInfo{SkinGetType::Ads, 3}));
    // With a target of 3, the first two steps bring the progress to 1 and 2, so the skin stays
    // locked. The third step, below, reaches 3 and grants it.
    for (int step = 1; step <= 2; ++step) {
        robot.Collect(SkinValue(1, SkinGetType::Ads, Unlock::SpecificAds), true);
        EXPECT_EQ(robot.GetSkinProgressInfo(SkinGetType::Ads).Value, step);
        EXPECT_FALSE(robot.IsProgressCompleted(SkinGetType::Ads));
        EXPECT_EQ(robot.CurrentSkinState(), SkinState::Locked);
    }
    // Partial steps send no event; the only report goes out with the grant.
    EXPECT_TRUE(Sent().empty());
    robot.Collect(SkinValue(1, SkinGetType::Ads, Unlock::SpecificAds), true);
    EXPECT_EQ(robot.CurrentSkinState(), SkinState::Unlocked);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].Text("unlock_type"), "specific_ads");
    // Owning the skin dropped its progress.
    EXPECT_EQ(robot.GetSkinProgressInfo(SkinGetType::Ads), SkinProgressInfo{});
}

TEST_F(SkinRewardTest, AStepOfValueZeroGrantsAtOnceAndAStepOfAWayTheSkinHasNotCompletesAtOnce) {
    // The ninja has only a MainCurrency way, yet an Ads step of value 0 grants it. The second
    // argument is false here, so a zero step does not depend on it.
    Skin("char_ninja").Collect(SkinValue(0, SkinGetType::Ads, Unlock::RandomCurrency), false);
    EXPECT_EQ(Skin("char_ninja").CurrentSkinState(), SkinState::Unlocked);
    // The pirate has only a PercentProgress way, so its Days target counts as 0 and a step of 1
    // already reaches it. With false as the second argument the way is completed but the skin is
    // not granted.
    Skin("char_Pirate").Collect(SkinValue(1, SkinGetType::Days, Unlock::ChestRoom), false);
    EXPECT_EQ(Skin("char_Pirate").CurrentSkinState(), SkinState::Locked) << "without collecting after completion";
    EXPECT_TRUE(Skin("char_Pirate").IsProgressCompleted(SkinGetType::Days)) << "no such way: target 0";
    // The same step with true collects on completion, so the way that was already complete now
    // grants the skin.
    Skin("char_Pirate").Collect(SkinValue(1, SkinGetType::Days, Unlock::ChestRoom), true);
    EXPECT_EQ(Skin("char_Pirate").CurrentSkinState(), SkinState::Unlocked);
    // Two grants give two events, in the order of the grants; the pirate's first step completed a
    // way without granting and added none.
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[0].Text("unlock_type"), "random_currency");
    EXPECT_EQ(Sent()[1].Text("unlock_type"), "chest_room");
    EXPECT_EQ(Skin("char_Pirate").UnlockType(), Unlock::ChestRoom);
}

TEST_F(SkinRewardTest, ANewlyOwnedSkinIsMarkedNewUntilItIsWornAndADefaultSkinNeverIs) {
    ISkinReward& ninja = Skin("char_ninja");
    // A direct grant through the reward side of the same asset, with no progress step involved,
    // must set the mark just as a completed way does.
    Reward("char_ninja")->Collect();
    EXPECT_TRUE(ninja.IsNew());
    ninja.Use();
    EXPECT_FALSE(ninja.IsNew());
    EXPECT_TRUE(ninja.IsUsed());
    EXPECT_EQ(ninja.CurrentSkinState(), SkinState::Used);
    // Wearing the ninja takes the default skin from used back to unlocked: it stays owned.
    EXPECT_EQ(Skin("char_default").CurrentSkinState(), SkinState::Unlocked);
    // Worn already: using it again still clears the mark.
    ninja.SetIsNew(true);
    ninja.Use();
    EXPECT_FALSE(ninja.IsNew());
    // Being collected sets no mark on a default skin, while the same call marks the ninja again
    // below, although the ninja is worn at that moment.
    Skin("char_default").SkinCollected();
    EXPECT_FALSE(Skin("char_default").IsNew());
    ninja.SkinCollected();
    EXPECT_TRUE(ninja.IsNew());
}

TEST_F(SkinRewardTest, ASkinDescribesItselfAsAReward) {
    RewardSO* pirate = Reward("char_Pirate");
    EXPECT_EQ(pirate->Id(), "char_Pirate");
    EXPECT_EQ(pirate->Text(), "Pirate");
    EXPECT_EQ(pirate->RewardType(), "character_skin");
    EXPECT_TRUE(pirate->CanCollect());
    // This is the asset's name, which the fixture builds as "Character_" plus the id. The text
    // shown for the reward, "Pirate", comes from the field _skinName instead.
    EXPECT_EQ(Skin("char_Pirate").Name(), "Character_char_Pirate");
    EXPECT_EQ(Skin("char_Pirate").GetInfo(), (SkinProgressInfo{SkinGetType::PercentProgress, 100}));
    // A skin without any way to obtain it answers with a default-constructed entry.
    EXPECT_EQ(Skin("char_default").GetInfo(), SkinProgressInfo{});
    EXPECT_EQ(Skin("char_Pirate").PercentProgressTarget(), 100);
    // The ninja's single way is MainCurrency 500, so its percent target falls back to 0 rather
    // than taking the 500.
    EXPECT_EQ(Skin("char_ninja").PercentProgressTarget(), 0);
    ASSERT_NE(Skin("char_ninja").SkinInfo(), nullptr);
    EXPECT_NE(dynamic_cast<const CharacterSkinInfo*>(Skin("char_ninja").SkinInfo()), nullptr);
    pirate->Collect();
    // Once owned, the skin can no longer be collected as a reward.
    EXPECT_FALSE(pirate->CanCollect());
    EXPECT_EQ(dynamic_cast<CharacterSkinReward*>(pirate)->SkinRarity(), "epic");
}

// Uses the runtime fixture directly because the skin here is read from a content file, not built
// in code by the skins fixture.
class SkinContentTest : public RuntimeFixture {};

TEST_F(SkinContentTest, ASkinAssetReadsItsLookDataAndRefusesAnUnknownWayToObtainIt) {
    // The first way, type 5 with value 3, is valid, and 42 matches no known way. The fields after
    // the faulty list are there to show that reading goes on past it.
    WriteContent("Assets/Skins/Robot.asset",
                 {{"class", "CharacterSkinReward"},
                  {"fields",
                   {{"_skin", {{"SkinId", "char_robot"}}},
                    {"_skinGetInfos", {{{"Type", 5}, {"Value", 3}}, {{"Type", 42}, {"Value", 1}}}},
                    {"_weight", 2.5},
                    {"_skinInfo", {{"SkinElements", {{{"Type", 20}, {"ShouldDisableRenderer", true}}, {{"Type", 29}}}}}}}}});
    InstallContent();
    auto* robot = dynamic_cast<CharacterSkinReward*>(runtime.Service<engine::AssetDatabase>().LoadProjectPath("Assets/Skins/Robot.asset"));
    ASSERT_NE(robot, nullptr);
    // The index in the message points at the second way, so an author can find the bad element in
    // the file.
    ExpectErrors(1, "Assets/Skins/Robot.asset: field '_skinGetInfos[1].Type': expected a way to obtain a skin");
    EXPECT_EQ(robot->Id(), "char_robot");
    EXPECT_EQ(robot->RewardWeight(), 2.5f);
    // A field with a bad element keeps its default whole, as every content field does.
    EXPECT_TRUE(robot->SkinGetInfos().empty());
    const CharacterSkinInfo& look = robot->TypedSkinInfo();
    ASSERT_EQ(look.SkinElements.size(), 2u);
    EXPECT_EQ(look.SkinElements[0].Type, ::SkinType::Head);
    EXPECT_TRUE(look.SkinElements[0].ShouldDisableRenderer);
    EXPECT_EQ(look.SkinElements[1].Type, ::SkinType::Cloak);
}

}  // namespace
}  // namespace skinstest
