// A skin family: default skins at the first start, the worn skin, progress toward skins,
// grants and their "skin_unlock" reports, and the skin the percent bar fills.
#include <set>

#include "framework/statistics/AnalyticsKeys.h"
#include "tests/economy/skins/SkinsFixture.h"

namespace skinstest {
namespace {

using Unlock = AnalyticsKeys::Skins::UnlockSkinTypes;

// A family that counts its worn-skin events from its own construction on, so the events of
// its creation are seen too.
class CountingSkinHandler : public SkinsResourcesHandler<CountingSkinHandler> {
public:
    static constexpr const char* ClassName = "CountingSkinHandler";

    // Subscribing inside the constructor is what catches the default skin being put on during
    // creation; a listener added through Instance() would come after that event. A null skin is
    // noted as "none".
    CountingSkinHandler() {
        OnChangeUsedSkin.Add([this](ISkinReward* skin) { worn.push_back(skin != nullptr ? skin->Id() : "none"); });
    }
    std::string Prefix() const override { return "count"; }

    std::vector<std::string> worn;
};

// Ties the skin asset to the counting family, so that it is handled by that singleton and not by
// the character or weapon one.
class CountingSkinReward : public SkinRewardSO<CountingSkinHandler> {
    ENGINE_CLASS(CountingSkinReward, SkinRewardSO<CountingSkinHandler>)

public:
    CountingSkinHandler& Handler() const override { return CountingSkinHandler::Instance(); }
};

class SkinFamilyTest : public SkinsFixture {
protected:
    // Adds a third family to the fixture's own. Its single skin is both default and available, so
    // a first start has exactly one candidate to wear and raises one predictable event.
    std::vector<engine::Asset*> MakeConfigs() override {
        std::vector<engine::Asset*> configs = SkinsFixture::MakeConfigs();
        auto* skin = NewAsset<CountingSkinReward>("CountDefault", {{"_skin", {{"SkinId", "count_default"}}}});
        auto* config = NewAsset<SkinsResourcesConfig>("SkinsConfig_count");
        config->DefaultSkins.emplace_back(skin);
        config->AvailableSkins.emplace_back(skin);
        configs.push_back(config);
        return configs;
    }
    // Grants the skin through its asset, as the shop and the chest room do.
    void Grant(const std::string& id, const std::string& unlockType) {
        // The unlock type is set first because Collect reports it in the "skin_unlock" event.
        Skin(id).SetUnlockType(unlockType);
        Skin(id).Collect();
    }
    // Joins event and skin name, as in "skin_unlock:char_ninja", so one comparison covers the
    // number, order and subject of the reports.
    static std::vector<std::string> Names(const std::vector<testsupport::CapturedSend>& events) {
        std::vector<std::string> names;
        for (const auto& event : events) names.push_back(event.name + ":" + event.Text("skin_name"));
        return names;
    }
};

TEST_F(SkinFamilyTest, AFirstStartOwnsEveryDefaultSkinWearsTheFirstAndReportsNothing) {
    EXPECT_TRUE(Chars().HasResource(SkinValue("char_default")));
    EXPECT_TRUE(Chars().HasResource(SkinValue("char_extra")));
    EXPECT_FALSE(Chars().HasResource(SkinValue("char_ninja")));
    EXPECT_EQ(Chars().UsedSkin(), "char_default");
    EXPECT_TRUE(Chars().IsUseDefaultSkin());
    // Both defaults are saved as owned, in list order, though only the first is worn.
    EXPECT_EQ(StoredJson("char_purchased_skins_key"), (json{"char_default", "char_extra"}));
    EXPECT_EQ(StoredText("char_used_skins_key"), "char_default");
    EXPECT_TRUE(Skin("char_default").IsDefault());
    EXPECT_FALSE(Skin("char_default").IsNew());
    EXPECT_FALSE(Skin("char_ninja").IsDefault());
    EXPECT_EQ(Skin("char_default").UnlockType(), Unlock::Default);
    EXPECT_TRUE(Sent().empty());
    // Exactly one event: wearing the first default is announced to listeners even though analytics
    // stays silent.
    EXPECT_EQ(CountingSkinHandler::Instance().worn, (std::vector<std::string>{"count_default"}));

    // The next start keeps what is owned and worn, and says nothing new.
    Restart();
    // The handler is built anew for each run, so an empty list means that restoring a saved worn
    // skin raises no event.
    EXPECT_EQ(CountingSkinHandler::Instance().worn, std::vector<std::string>{});
    EXPECT_EQ(Chars().UsedSkin(), "char_default");
    EXPECT_EQ(StoredJson("char_purchased_skins_key"), (json{"char_default", "char_extra"}));
    EXPECT_TRUE(Skin("char_extra").IsDefault());
}

TEST_F(SkinFamilyTest, AWornSkinThatIsNoLongerAvailableGivesWayToTheDefaultForThisRun) {
    // A player who owns skins already (with none owned, the first default is put on and saved).
    Chars();
    // Two ways to be unavailable: "char_gone" is no skin of the family at all, while "char_extra"
    // is an owned default missing from the available list.
    for (const char* worn : {"char_gone", "char_extra"}) {
        SCOPED_TRACE(worn);
        // Writes the save entry directly, bypassing the handler, so the new value takes effect
        // when the next run reads it.
        Forge("char_used_skins_key", StringTag, worn);
        Restart();
        // A second default that is not in the available list counts as not available either.
        EXPECT_EQ(Chars().UsedSkin(), "char_default");
        EXPECT_EQ(Chars().UsedSkinReward(), &Skin("char_default"));
        EXPECT_EQ(StoredText("char_used_skins_key"), worn) << "replaced only at the next Use";
    }
    Grant("char_ninja", Unlock::SpecificCurrency);
    Skin("char_ninja").Use();
    EXPECT_EQ(StoredText("char_used_skins_key"), "char_ninja");
    // The counterpart case: a saved skin that is owned and available survives the restart
    // unchanged.
    Restart();
    EXPECT_EQ(Chars().UsedSkin(), "char_ninja");
    EXPECT_EQ(Chars().UsedSkinReward(), &Skin("char_ninja"));
    EXPECT_FALSE(Chars().IsUseDefaultSkin());
}

TEST_F(SkinFamilyTest, ProgressAccumulatesPerWayAndIsSavedAtEachStep) {
    // This value carries no skin id, so it is refused with an error and no progress is stored.
    Chars().AddResource(SkinValue(1, SkinGetType::Ads, Unlock::SpecificAds));
    ExpectErrors(1, "refused to grant or advance '', which is not a skin of this family");
    SkinValue step(1, SkinGetType::Ads, Unlock::SpecificAds);
    step.SkinId = "char_robot";
    Chars().AddResource(step);
    // The same step twice: 1 + 1 gives the 2 expected for Ads, while the Level step is counted
    // separately.
    Chars().AddResource(step);
    SkinValue level(1, SkinGetType::Level, "");
    level.SkinId = "char_robot";
    Chars().AddResource(level);
    EXPECT_EQ(Chars().GetSkinProgressInfo(step), (SkinProgressInfo{SkinGetType::Ads, 2}));
    EXPECT_EQ(Skin("char_robot").GetSkinProgressInfo(SkinGetType::Level), (SkinProgressInfo{SkinGetType::Level, 1}));
    // A way that was not advanced reads as a default-built info, not as an error.
    EXPECT_EQ(Skin("char_robot").GetSkinProgressInfo(SkinGetType::Days), SkinProgressInfo{});
    // Ways are saved by their enum number, 5 for Ads and 4 for Level, in the order they were first
    // advanced. Renumbering SkinGetType would therefore change the meaning of existing saves.
    EXPECT_EQ(StoredJson("char_skins_progress_key"),
              (json{{"char_robot", {{{"Type", 5}, {"Value", 2}}, {{"Type", 4}, {"Value", 1}}}}}));
    Restart();
    EXPECT_EQ(Skin("char_robot").GetSkinProgressInfo(SkinGetType::Ads).Value, 2);
    // Progress never wraps past the 32-bit limit and never goes below 0.
    step.Progress.Value = 2147483647;
    // The stored 2 plus 2147483647 would be 2147483649, beyond a 32-bit int, so the sum stops at
    // the limit.
    Chars().AddResource(step);
    EXPECT_EQ(Skin("char_robot").GetSkinProgressInfo(SkinGetType::Ads).Value, 2147483647);
    level.Progress.Value = -5;
    // 1 - 5 would be -4 and is held at 0.
    Chars().AddResource(level);
    EXPECT_EQ(Skin("char_robot").GetSkinProgressInfo(SkinGetType::Level).Value, 0);
    EXPECT_FALSE(Chars().HasResource(step)) << "progress alone grants nothing";
}

TEST_F(SkinFamilyTest, AGrantIsReportedOnceWithTypeNameRarityAndUnlockTypeInOrder) {
    Grant("char_Pirate", Unlock::ChestRoom);
    // Sent() accumulates over the test, so the later sizes and indexes count from this first
    // grant.
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].name, "skin_unlock");
    // Texts, in this order.
    EXPECT_EQ(Sent()[0].parameters, (AnalyticsParameters{{"skin_type", "character_skin"},
                                                         {"skin_name", "char_pirate"},
                                                         {"skin_rarity", "epic"},
                                                         {"unlock_type", "chest_room"}}));
    // The game's own events go to product analytics and attribution only.
    for (AnalyticsType adapter : analyticsTypes)
        EXPECT_EQ(SentTo(adapter).size(), adapter == AnalyticsType::Appmetrica || adapter == AnalyticsType::Appsflyer ? 1u : 0u)
            << static_cast<int>(adapter);
    EXPECT_TRUE(Skin("char_Pirate").IsNew());
    // The save keeps the id's own spelling, "char_Pirate"; only the reported name is lowercased.
    EXPECT_EQ(StoredJson("char_purchased_skins_key"), (json{"char_default", "char_extra", "char_Pirate"}));

    // Owned already: nothing changes, nothing is sent.
    Grant("char_Pirate", Unlock::RandomAds);
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(StoredJson("char_purchased_skins_key"), (json{"char_default", "char_extra", "char_Pirate"}));
    // An empty unlock type is reported as "debug"; the weapon family reports its own skins.
    Grant("char_ninja", "");
    Grant("weapon_axe", Unlock::SpecificAds);
    EXPECT_EQ(Names(Sent()), (std::vector<std::string>{"skin_unlock:char_pirate", "skin_unlock:char_ninja", "skin_unlock:weapon_axe"}));
    EXPECT_EQ(Sent()[1].Text("unlock_type"), "debug");
    EXPECT_EQ(Sent()[2].Text("skin_type"), "weapon");
    // Each family keeps its own list of owned skins, so the axe granted through its asset is
    // unknown to the characters.
    EXPECT_FALSE(Chars().HasResource(SkinValue("weapon_axe")));
    EXPECT_TRUE(Weapons().HasResource(SkinValue("weapon_axe")));
}

TEST_F(SkinFamilyTest, UsingTheWornSkinAgainTellsListenersButWritesNothing) {
    std::vector<std::string> worn;
    Chars().OnChangeUsedSkin.Add([&](ISkinReward* skin) { worn.push_back(skin->Id()); });
    // A marker in place of the saved id makes a write visible: had Use stored "char_default"
    // again, the marker would be gone. The handler still holds the worn skin in memory and does
    // not notice.
    Forge("char_used_skins_key", StringTag, "marker");
    Chars().Use("char_default");
    EXPECT_EQ(StoredText("char_used_skins_key"), "marker");
    Grant("char_knight", Unlock::PercentProgress);
    Chars().Use("char_knight");
    EXPECT_EQ(StoredText("char_used_skins_key"), "char_knight");
    Chars().ResetToDefault();
    Skin("char_ninja").Use();
    // Four changes, four events: the repeated Use, the knight, the reset to default, and the ninja
    // put on through its own asset.
    EXPECT_EQ(worn, (std::vector<std::string>{"char_default", "char_knight", "char_default", "char_ninja"}));
    Chars().UseDefault();
    EXPECT_EQ(Chars().UsedSkin(), "char_default");
}

TEST_F(SkinFamilyTest, OwningTheRememberedProgressSkinDrawsAnotherUntilNoneIsLeft) {
    // The first-priority skin comes first.
    EXPECT_EQ(Chars().GetProgressSkin(), Reward("char_knight"));
    EXPECT_EQ(Chars().LastProgressRewardId(), "char_knight");
    EXPECT_EQ(StoredText("char_last_progress_skin_key"), "char_knight");
    EXPECT_EQ(Chars().GetProgressSkin(), Reward("char_knight")) << "remembered, not drawn again";
    Grant("char_knight", Unlock::PercentProgress);
    // Read without calling GetProgressSkin, which shows that the grant itself draws and saves the
    // successor. "char_ninja" is unowned too, yet it is not among the expected candidates.
    const std::string next = Chars().LastProgressRewardId();
    EXPECT_TRUE(next == "char_robot" || next == "char_Pirate") << next;
    EXPECT_EQ(StoredText("char_last_progress_skin_key"), next);
    Restart();
    EXPECT_EQ(Chars().GetProgressSkin(), Reward(next));
    // Whichever of the two is remembered, granting both leaves no candidate; the remembered id
    // then becomes empty in memory and in the save.
    Grant("char_robot", Unlock::PercentProgress);
    Grant("char_Pirate", Unlock::PercentProgress);
    EXPECT_EQ(Chars().LastProgressRewardId(), "");
    EXPECT_EQ(Chars().GetProgressSkin(), nullptr);
    EXPECT_EQ(StoredText("char_last_progress_skin_key"), "");
}

TEST_F(SkinFamilyTest, UnownedFirstPrioritySkinsAreDrawnBeforeAnyOtherAndTheCurrentOneOnlyWhenAlone) {
    // Changed before Restart, so that the next run starts with two first-priority skins instead of
    // one.
    families[0].firstPriority = {"char_knight", "char_ninja"};
    Restart();
    // The draw is random, so one good result could be luck; twenty in a row make a stray
    // "char_robot" or "char_Pirate" very likely to show up.
    for (int draw = 0; draw < 20; ++draw) {
        Chars().RemoveSkinFromProgress(Chars().GetProgressSkin()->Id());
        const std::string drawn = Chars().LastProgressRewardId();
        EXPECT_TRUE(drawn == "char_knight" || drawn == "char_ninja") << drawn;
    }
    Grant("char_knight", "");
    Grant("char_ninja", "");
    Grant("char_robot", "");
    EXPECT_EQ(Chars().LastProgressRewardId(), "char_Pirate");
    // With the other three owned, no alternative remains, so the skin just removed is drawn again
    // instead of leaving nothing.
    Chars().RemoveSkinFromProgress("char_Pirate");
    EXPECT_EQ(Chars().LastProgressRewardId(), "char_Pirate");
}

TEST_F(SkinFamilyTest, AGrantDropsTheSkinsProgressAndTakingItBackForgetsIt) {
    SkinValue step(2, SkinGetType::Ads, Unlock::SpecificAds);
    // The step has no skin id, which AddResource would refuse when called directly; collecting
    // through the asset credits that asset's skin. Two ad steps are progress and leave it locked.
    Skin("char_robot").Collect(step, false);
    EXPECT_EQ(Skin("char_robot").GetSkinProgressInfo(SkinGetType::Ads).Value, 2);
    EXPECT_EQ(Skin("char_robot").CurrentSkinState(), SkinState::Locked);
    // An amount of 0 by main currency grants the skin outright, and the grant clears the two ad
    // steps gathered before.
    Skin("char_robot").Collect(SkinValue(0, SkinGetType::MainCurrency, Unlock::SpecificCurrency), false);
    EXPECT_EQ(Skin("char_robot").CurrentSkinState(), SkinState::Unlocked);
    EXPECT_EQ(Skin("char_robot").GetSkinProgressInfo(SkinGetType::Ads).Value, 0);
    EXPECT_EQ(Sent().back().Text("unlock_type"), "specific_currency");
    // Ownership is taken back from the save as well, leaving the two defaults.
    Skin("char_robot").UnCollect();
    EXPECT_EQ(Skin("char_robot").CurrentSkinState(), SkinState::Locked);
    EXPECT_EQ(StoredJson("char_purchased_skins_key"), (json{"char_default", "char_extra"}));
    Skin("char_robot").Collect(step, false);
    Skin("char_robot").ResetProgressSkin();
    EXPECT_EQ(Skin("char_robot").GetSkinProgressInfo(SkinGetType::Ads).Value, 0);
    // A skin without progress loses its whole entry, so the saved object is empty and holds no
    // "char_robot" key with an empty list.
    EXPECT_EQ(StoredJson("char_skins_progress_key"), json::object());
}

TEST_F(SkinFamilyTest, UnlockRandomGrantsOneUnownedSkinAtATimeUntilAllAreOwned) {
    EXPECT_EQ(Ids(Chars().NotPurchasedSkins()), (std::vector<std::string>{"char_ninja", "char_knight", "char_robot", "char_Pirate"}));
    std::set<std::string> unlocked;
    for (int i = 0; i < 4; ++i) {
        Chars().UnlockRandom();
        // One more report per call proves that each call grants exactly one skin; the name is read
        // from the report because the choice is random.
        ASSERT_EQ(Sent().size(), static_cast<std::size_t>(i + 1));
        unlocked.insert(Sent().back().Text("skin_name"));
    }
    // Four different names in four calls mean no skin was drawn twice. The pirate appears in its
    // lowercased, reported form.
    EXPECT_EQ(unlocked, (std::set<std::string>{"char_ninja", "char_knight", "char_robot", "char_pirate"}));
    EXPECT_TRUE(Chars().NotPurchasedSkins().empty());
    // With nothing left to own, a further call is harmless: no report and no repeated grant.
    Chars().UnlockRandom();
    EXPECT_EQ(Sent().size(), 4u);
}

TEST_F(SkinFamilyTest, TheFamilyAnswersQuestionsAboutItsSkinsByTheirIds) {
    EXPECT_EQ(Chars().Prefix(), "char");
    EXPECT_EQ(Weapons().Prefix(), "weapon");
    ASSERT_NE(Chars().Config(), nullptr);
    EXPECT_EQ(Chars().Config()->GetName(), "SkinsConfig_char");
    EXPECT_EQ(Ids(Chars().AvailableSkins()), families[0].available);
    EXPECT_EQ(Chars().DefaultSkin(), &Skin("char_default"));
    EXPECT_EQ(Chars().SkinForId("char_ninja"), &Skin("char_ninja"));
    EXPECT_EQ(Chars().SkinForId("char_extra"), nullptr) << "looked up among the available skins only";
    EXPECT_EQ(Chars().SkinForId("weapon_axe"), nullptr);
    EXPECT_EQ(Chars().ValidateSkins(), "");
    EXPECT_EQ(Weapons().UsedSkin(), "weapon_knife");
    // A real skin of the other family is refused just like an unknown id, with an error naming the
    // family that was asked.
    Chars().AddResource(SkinValue("weapon_axe"));
    ExpectErrors(1, "Skins 'char': refused to grant or advance 'weapon_axe'");
    EXPECT_FALSE(Chars().HasResource(SkinValue("weapon_axe")));
}

}  // namespace
}  // namespace skinstest
