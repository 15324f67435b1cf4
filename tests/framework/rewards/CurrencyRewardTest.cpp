// Currency rewards: the amount rounded half to even after the multiplier, no 32-bit step, the
// text that is also the id, and a grant taken back.
#include "framework/rewards/RewardTypes.h"
#include "tests/framework/rewards/RewardsFixture.h"

namespace rewardstest {
namespace {

class CurrencyRewardTest : public RewardsFixture {};

struct AmountCase {
    float base;
    float multiplier;
    float additional;
    float granted;
    const char* text;
};

// SetAmount, multiplier and additional amount meet in AmountToAdd: base times multiplier, plus the
// additional amount, then rounded.
TEST_F(CurrencyRewardTest, TheAmountIsMultipliedThenRoundedHalfToEven) {
    // The half cases show ties going to the even neighbour: 3 * 0.5 = 1.5 gives 2, 5 * 0.5 = 2.5
    // also gives 2, 37.5 gives 38 and 22.5 gives 22. The additional amount joins after the
    // multiplication, so 40 * 2 + 80 is 160, not (40 + 80) * 2 = 240.
    for (const AmountCase c : {AmountCase{10, 1, 0, 10, "10"}, AmountCase{3, 0.5f, 0, 2, "2"}, AmountCase{5, 0.5f, 0, 2, "2"},
                               AmountCase{25, 1.5f, 0, 38, "38"}, AmountCase{15, 1.5f, 0, 22, "22"},
                               AmountCase{-5, 0.5f, 0, -2, "-2"}, AmountCase{7, 1, 0.49f, 7, "7"},
                               AmountCase{40, 2, 80, 160, "160"},
                               // Beyond 32-bit integers: granted as it is, never wrapped.
                               AmountCase{3e9f, 1, 0, 3e9f, "3000000000"}, AmountCase{1e10f, 4, 0, 4e10f, "40000000000"}}) {
        SCOPED_TRACE(c.text);
        MainCurrencyRewardSO* reward = Reward(c.base);
        reward->SetRewardMultiplier(c.multiplier);
        reward->SetAdditionalAmount(c.additional);
        EXPECT_EQ(reward->AmountToAdd(), c.granted);
        EXPECT_EQ(reward->DataForAdd(), c.granted);
        EXPECT_EQ(reward->Text(), c.text);
        EXPECT_EQ(reward->Id(), c.text);
        // Amount keeps the configured base; the multiplier and the additional amount change only
        // what is granted.
        EXPECT_EQ(reward->Amount(), c.base);
    }
}

TEST_F(CurrencyRewardTest, ACollectedRewardAddsItsAmountAndTakingItBackLeavesTheBalanceAsItWas) {
    MainCurrencyRewardSO* reward = Reward(10);
    // Recording has to start before the first Collect, or the update and refresh calls checked
    // below would be incomplete.
    Record(Main());
    reward->Collect();
    EXPECT_EQ(Main().Balance(), 60);
    EXPECT_EQ(StoredText("CURRENCY_MAIN"), "4:60");
    reward->UnCollect();
    EXPECT_EQ(Main().Balance(), 50);
    // An update call names the new balance first and the previous one second, and a refresh
    // follows it.
    EXPECT_EQ(calls, (std::vector<std::string>{"update 60 50", "refresh", "update 50 60", "refresh"}));
    // No collected flag: collecting twice grants twice.
    reward->Collect();
    reward->Collect();
    EXPECT_EQ(Main().Balance(), 70);
    // Using a currency reward does nothing.
    reward->Use();
    EXPECT_EQ(Main().Balance(), 70);
}

TEST_F(CurrencyRewardTest, SetAmountMakesTheGrantThatAmountWhileTheMultiplierIsOne) {
    MainCurrencyRewardSO* reward = Reward(40);
    reward->SetAmount(120);
    // SetAmount keeps the base of 40 and stores the difference, 120 - 40 = 80, as the additional
    // amount.
    EXPECT_EQ(reward->AdditionalAmount(), 80);
    EXPECT_EQ(reward->AmountToAdd(), 120);
    reward->Collect();
    EXPECT_EQ(Main().Balance(), 170);
    reward->SetRewardMultiplier(2);
    // The stored 80 is not multiplied: 40 * 2 + 80 = 160, so SetAmount's figure holds only at
    // multiplier one.
    EXPECT_EQ(reward->AmountToAdd(), 160);
}

TEST_F(CurrencyRewardTest, TheMainMoneyRewardDescribesItself) {
    MainCurrencyRewardSO* reward = Reward(2.5f);
    EXPECT_TRUE(reward->CanCollect());
    EXPECT_EQ(reward->RewardWeight(), 0);
    EXPECT_EQ(reward->RewardType(), RewardTypes::CurrencyMain);
    EXPECT_EQ(reward->RewardMultiplier(), 1);
    EXPECT_EQ(reward->ToString(), "2.5");
    // Text shows the rounded grant, 2.5 to the even 2, while ToString and Amount keep the
    // fraction.
    EXPECT_EQ(reward->Text(), "2");
    EXPECT_EQ(&reward->Handler(), &Main());
    const IHasAmount& amount = *reward;
    EXPECT_EQ(amount.Amount(), 2.5f);
    EXPECT_EQ(reward->UiElement(), nullptr);
    EXPECT_EQ(reward->Sprite(), nullptr);
}

TEST_F(CurrencyRewardTest, ARewardOfACurrencyWithoutSettingsStillGrants) {
    // The settings are cleared before Restart so that the new run comes up without them. The
    // balance then starts at 0 instead of 50, and one grant of 10 leaves 10.
    configDefaults.clear();
    Restart();
    Reward(10)->Collect();
    ExpectErrors(1, "Config not found CurrencyDataConfig");
    EXPECT_EQ(Main().Balance(), 10);
}

}  // namespace
}  // namespace rewardstest
