// The currencies: balances from the settings default, every change raised and written at once,
// the checked spending path, collecting without events, the earlier integer entries, and the
// byte-exact file name.
#include <cmath>
#include <filesystem>
#include <limits>

#include "framework/currencies/ResourceHandlerCreator.h"
#include "framework/currencies/TestAddMoney.h"
#include "framework/helpers/DontDestroyGameObject.h"
#include "framework/rewards/MainCurrencyRewardSO.h"
#include "tests/framework/currencies/CurrencyFixture.h"

namespace currencytest {
namespace {

using Quenlow::ResourcesFramework::Demo::MainCurrencyRewardSO;

// Starts each test with main money at 50, premium at 0 and keys at 3. A test that needs other
// defaults edits configDefaults and calls Restart, because the settings assets are built again
// only at a start.
class CurrencyHandlerTest : public CurrencyFixture {};

TEST_F(CurrencyHandlerTest, AFirstStartHasTheSettingsDefaultAndWritesOnlyWhenPaused) {
    EXPECT_EQ(Main().Balance(), 50);
    ASSERT_NE(Main().CurrencyData(), nullptr);
    EXPECT_EQ(Main().CurrencyData()->GetName(), "CurrencyData_Main");
    // Reading the balance above made the currency but left no entry behind, so looking at a
    // balance is not a change.
    EXPECT_FALSE(Save().KeyExists("CURRENCY_MAIN", BalanceFile::FileName));

    runtime->RunFrame();
    EXPECT_FALSE(Save().KeyExists("CURRENCY_MAIN", BalanceFile::FileName));
    runtime->NotifyPause(true);
    // StoredText puts the type tag before the text, so 4 is the tag of a float and "4:50" is a
    // float entry of 50.
    EXPECT_EQ(StoredText("CURRENCY_MAIN"), "4:50");
    // Every move to the background saves again; a resume saves nothing.
    ForgeBalance("CURRENCY_MAIN", FloatTag, "7");
    // The 7 forged into the file is overwritten with 50: a pause writes the balance held in memory
    // and does not look at what the file holds.
    runtime->NotifyPause(true);
    EXPECT_EQ(StoredText("CURRENCY_MAIN"), "4:50");
    ForgeBalance("CURRENCY_MAIN", FloatTag, "7");
    runtime->NotifyPause(false);
    // The forged 7 also outlives the quit, so a quit alone writes no balance. A change is written
    // when it is made, and the default only at a pause.
    runtime->NotifyQuit();
    EXPECT_EQ(StoredText("CURRENCY_MAIN"), "4:7");
}

TEST_F(CurrencyHandlerTest, AChangeRaisesTheNewAndOldBalanceThenTheRefreshAndIsOnDiskWhenItReturns) {
    Record(Main());
    Main().AddResource(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"update 60 50", "refresh"}));
    EXPECT_EQ(StoredText("CURRENCY_MAIN"), "4:60");
    // 60 - 15.5 = 44.5 is exact in binary floating point, so both the stored text and the reloaded
    // balance can be compared without a tolerance.
    Main().RemoveResource(15.5f);
    EXPECT_EQ(StoredText("CURRENCY_MAIN"), "4:44.5");
    Restart();
    EXPECT_EQ(Main().Balance(), 44.5f);
}

// One spend: the balance before it, the price, whether it is paid, and the balance left.
struct SpendCase {
    float balance;
    float amount;
    bool paid;
    float left;
};

TEST_F(CurrencyHandlerTest, SpendingTakesTheAmountOnlyWhenTheBalanceHoldsIt) {
    // The edges are a price equal to the balance, which is paid down to 0, and a price of 0 on an
    // empty balance, which counts as paid. NaN must be refused; a check written as "refuse if the
    // balance is less than the price" would let it through, since comparisons with NaN are false.
    for (const SpendCase c : {SpendCase{60, 60, true, 0}, SpendCase{0, 0.5f, false, 0}, SpendCase{0, 0, true, 0},
                              SpendCase{10, 10.5f, false, 10}, SpendCase{10, 2, true, 8},
                              SpendCase{5, std::numeric_limits<float>::quiet_NaN(), false, 5}}) {
        SCOPED_TRACE(engine::ToInvariantString(c.balance) + " pays " + engine::ToInvariantString(c.amount));
        // Brings the balance to the case's start whatever the last case left: from 50 to 60 it
        // removes -10, which adds 10. It has to come before the marker is forged and the recorder
        // attached, because this change writes the file and raises events itself.
        Main().RemoveResource(Main().Balance() - c.balance);
        // A marker in the file shows whether the spend wrote anything.
        ForgeBalance("CURRENCY_MAIN", FloatTag, "12345");
        calls.clear();
        Record(Main());
        EXPECT_EQ(Main().CanSpendValue(c.amount), c.paid);
        EXPECT_EQ(Main().TrySpend(c.amount), c.paid);
        EXPECT_EQ(Main().Balance(), c.left);
        // A paid spend raises one update and one refresh, hence 2, even when the price is 0.
        // CanSpendValue ran before it on the same recorder, so the count also shows that asking
        // raises nothing.
        EXPECT_EQ(calls.size(), c.paid ? 2u : 0u);
        EXPECT_EQ(StoredText("CURRENCY_MAIN"), c.paid ? "4:" + engine::ToInvariantString(c.left) : "4:12345");
        // Record adds its listeners anew in each round. Without this clearing, the next paid case
        // would be recorded more than once and the count of 2 would fail.
        Main().UpdateBalance.Clear();
        Main().OnSpendImplRefresh().Clear();
    }
}

TEST_F(CurrencyHandlerTest, APriceIsPaidAtOnceThroughItsCallbackAndNotAtAllWithoutOne) {
    std::vector<bool> answers;
    Main().TrySpendValue([&](bool paid) { answers.push_back(paid); }, 30);
    // The first payment left 50 - 30 = 20, so the second price of 30 is answered with false. Both
    // answers are in the list right after the calls, which shows the callback runs before
    // TrySpendValue returns.
    Main().TrySpendValue([&](bool paid) { answers.push_back(paid); }, 30);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(Main().Balance(), 20);
    // 20 would cover 5, yet nothing is taken: with no callback to tell of the payment, the price
    // is not charged.
    Main().TrySpendValue(nullptr, 5);
    EXPECT_EQ(Main().Balance(), 20);
}

TEST_F(CurrencyHandlerTest, RemovingMoreThanTheBalanceGoesNegativeForTheRun) {
    // RemoveResource does not ask whether the balance covers the amount, unlike TrySpend: 50 - 80
    // gives -30, and that is written as it stands.
    Main().RemoveResource(80);
    EXPECT_EQ(Main().Balance(), -30);
    EXPECT_EQ(StoredText("CURRENCY_MAIN"), "4:-30");
    EXPECT_FALSE(Main().IsEnoughCurrency(1));
    // Read back, a negative balance is bad input: see CurrencySaveInputTest.
    Restart();
    EXPECT_EQ(Main().Balance(), 0);
    ExpectErrors(1, "is negative (-30)");
}

TEST_F(CurrencyHandlerTest, ChangesThatWouldLeaveNoUsableBalanceAreRefused) {
    Record(Main());
    constexpr float inf = std::numeric_limits<float>::infinity();
    Main().AddResource(std::numeric_limits<float>::quiet_NaN());
    Main().AddResource(inf);
    // Removing -infinity amounts to adding infinity, so the refusal has to look at the result and
    // not only at AddResource's argument.
    Main().RemoveResource(-inf);
    // Finite, but above the largest balance of 1e30, so this one is refused for its size and not
    // for being no number.
    Main().AddResource(2e30f);
    ExpectErrors(4, "the balance stays");
    // -infinity passes the balance check but is no payment.
    EXPECT_FALSE(Main().TrySpend(-inf));
    ExpectErrors(1, "refused a change of Infinity");
    EXPECT_EQ(Main().Balance(), 50);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(Save().KeyExists("CURRENCY_MAIN", BalanceFile::FileName));
    // Near 1e30 neighbouring floats lie far more than 50 apart, so 1e30f - 50 rounds back to 1e30f
    // and adding it to 50 gives exactly 1e30f. The limit itself is therefore still an accepted
    // balance.
    Main().AddResource(1e30f - 50);
    EXPECT_EQ(Main().Balance(), 1e30f);
}

TEST_F(CurrencyHandlerTest, CollectingWithoutUpdateSavesTheRewardButTellsNoOne) {
    auto* reward = NewAsset<MainCurrencyRewardSO>("Reward20", {{"amountToAdd", 20}});
    Record(Main());
    Main().CollectWithoutUpdateBalance(reward);
    EXPECT_EQ(Main().Balance(), 70);
    EXPECT_EQ(StoredText("CURRENCY_MAIN"), "4:70");
    EXPECT_TRUE(calls.empty());
    // A null reward leaves the balance alone: the next change starts from 70. That change reports
    // 70 as its old balance, so listeners learn of the silent 20 only through the next event.
    Main().CollectWithoutUpdateBalance(nullptr);
    Main().AddResource(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"update 71 70", "refresh"}));
    calls.clear();
    // A refresh changes nothing but raises the usual pair of events, with the current balance as
    // both new and old.
    Main().RefreshBalance();
    EXPECT_EQ(calls, (std::vector<std::string>{"update 71 71", "refresh"}));
}

TEST_F(CurrencyHandlerTest, TheThreeCurrenciesKeepTheirOwnEntriesInOneFileNamedWithACyrillicEs) {
    // A file whose name starts with the Latin letter is another file: nothing is read from it.
    Save().Save("CURRENCY_MAIN", 999.0f, "CurrenciesData.es3");
    EXPECT_EQ(Main().Balance(), 50);
    EXPECT_EQ(Premium().Balance(), 0);
    EXPECT_EQ(Keys().Balance(), 3);
    Main().AddResource(1);
    Premium().AddResource(2);
    Keys().RemoveResource(1);
    EXPECT_EQ(StoredText("CURRENCY_MAIN"), "4:51");
    EXPECT_EQ(StoredText("CURRENCY_PREMIUM"), "4:2");
    EXPECT_EQ(StoredText("keys_currency"), "4:2");
    // The bytes D0 A1 are the UTF-8 form of the Cyrillic capital Es. The escape ends before
    // "urrencies" because u is not a hexadecimal digit; a following letter from a to f would be
    // read as part of it.
    EXPECT_EQ(std::string(MainMoneyHandler::SaveFilePath), "\xD0\xA1urrenciesData.es3");
    EXPECT_TRUE(std::filesystem::exists(SaveFolder() / "\xD0\xA1urrenciesData.es3"));
    Restart();
    EXPECT_EQ(Main().Balance(), 51);
    EXPECT_EQ(Premium().Balance(), 2);
    EXPECT_EQ(Keys().Balance(), 2);
}

TEST_F(CurrencyHandlerTest, AnIntegerEntryOfAnEarlierVersionLoadsAsItsNumberAndIsRewrittenAsAFloat) {
    // Written the old way: typed 32-bit integer saves, in a run that never made the currencies.
    Save().Save("CURRENCY_MAIN", 120, BalanceFile::FileName);
    Save().Save("keys_currency", 4, BalanceFile::FileName);
    // Saving an int stores type tag 2, where a float balance has tag 4.
    EXPECT_EQ(StoredText("CURRENCY_MAIN"), "2:120");
    Restart();
    Record(Main());
    EXPECT_EQ(Main().Balance(), 120);
    EXPECT_EQ(StoredText("CURRENCY_MAIN"), "4:120");
    // Main money has already rewritten its own entry, while the keys entry is still an integer:
    // each currency converts only its own entry, when it is first used.
    EXPECT_EQ(StoredText("keys_currency"), "2:4");
    EXPECT_EQ(Keys().Balance(), 4);
    EXPECT_EQ(StoredText("keys_currency"), "4:4");
    EXPECT_TRUE(calls.empty()) << "loading raises no balance event";
    // An old integer is valid input, so no copy is set aside as is done for a bad balance.
    EXPECT_FALSE(Save().KeyExists("CURRENCY_MAIN.unreadable", BalanceFile::FileName));
    Restart();
    EXPECT_EQ(Main().Balance(), 120);
    Main().AddResource(0.5f);
    EXPECT_EQ(StoredText("CURRENCY_MAIN"), "4:120.5");
}

TEST_F(CurrencyHandlerTest, WithoutSettingsACurrencyStartsFromZeroAndStillWorks) {
    // Takes effect at the Restart below, where MakeConfigs then returns an empty list.
    configDefaults.clear();
    Restart();
    EXPECT_EQ(Main().Balance(), 0);
    ExpectErrors(1, "Config not found CurrencyDataConfig");
    EXPECT_EQ(Main().CurrencyData(), nullptr);
    Main().AddResource(5);
    EXPECT_EQ(StoredText("CURRENCY_MAIN"), "4:5");
}

TEST_F(CurrencyHandlerTest, ACurrencyTakesOnlySettingsWhoseNameHoldsItsKey) {
    // Leaves out the keys settings while two other assets of the same type are there, so a lookup
    // by type alone would find something.
    configDefaults = {{"CurrencyData_Main", 50}, {"CurrencyData_Premium", 7}};
    Restart();
    // Without the check, keys would silently start from main money's 50.
    EXPECT_EQ(Keys().Balance(), 0);
    ExpectErrors(1, "no CurrencyDataConfig settings asset has \"Keys\" in its name");
    EXPECT_EQ(Keys().CurrencyData(), nullptr);
    EXPECT_EQ(Premium().Balance(), 7);

    // Both names contain "Main". The first in the list is used, so the balance is 50 and not 10,
    // and the ambiguity is logged.
    configDefaults = {{"CurrencyData_Main", 50}, {"CurrencyData_Main_Old", 10}};
    Restart();
    EXPECT_EQ(Main().Balance(), 50);
    ExpectErrors(1, "2 CurrencyDataConfig settings assets have \"Main\" in their names; the first, 'CurrencyData_Main'");
}

TEST_F(CurrencyHandlerTest, TheDemoAdderAddsAHundredWhenItStarts) {
    engine::GameObject::Create("Demo")->AddComponent<Quenlow::ResourcesFramework::Demo::TestAddMoney>();
    runtime->RunFrame();
    EXPECT_EQ(Main().Balance(), 150);
    // A second frame tells a one-time start from a per-frame update, which would have gone on to
    // 250.
    runtime->RunFrame();
    EXPECT_EQ(Main().Balance(), 150);
}

// An empty component that gives GetHandler a type no other code puts on the root.
class ResourceHandlerComponent : public engine::Behaviour {
    ENGINE_CLASS(ResourceHandlerComponent, engine::Behaviour)
};

TEST_F(CurrencyHandlerTest, TheHandlersRootIsOneKeptObjectThatGetsEachComponentOnce) {
    using Quenlow::ResourcesFramework::ResourceHandlerCreator;
    engine::GameObject* root = ResourceHandlerCreator::HandlersRoot();
    EXPECT_EQ(root->GetName(), "ResourceHandlers");
    EXPECT_NE(root->GetComponent<DontDestroyGameObject>(), nullptr);
    EXPECT_EQ(ResourceHandlerCreator::HandlersRoot(), root);
    auto* handler = ResourceHandlerCreator::GetHandler<ResourceHandlerComponent>();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(ResourceHandlerCreator::GetHandler<ResourceHandlerComponent>(), handler);
    EXPECT_EQ(root->GetComponents<ResourceHandlerComponent>().size(), 1u);
    // The root is kept between calls, so after it is destroyed the next call must make another one
    // and not hand back the dead object. Neither root nor handler may be used after this line.
    engine::Object::DestroyImmediate(root);
    EXPECT_NE(ResourceHandlerCreator::HandlersRoot(), nullptr);
}

}  // namespace
}  // namespace currencytest
