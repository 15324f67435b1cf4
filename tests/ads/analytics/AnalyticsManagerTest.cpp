/*
 * Checks how the analytics manager chooses adapters for a send, using capturing adapters that
 * record what reaches them instead of real SDKs. StartWith registers one such adapter per type and
 * fetches the manager; a test then sends, pauses or flushes and reads the record through Captured
 * or TakeAdapters. The record is shared by the adapters, so its order is the order in which they
 * were called. The last test covers the parameter container and its value conversions without a
 * manager.
 */
#include <gtest/gtest.h>

#include "ads/analytics/AnalyticsManager.h"
#include "tests/ads/support/AdsFixture.h"

namespace adstest {
namespace {

using Types = std::vector<AnalyticsType>;

class AnalyticsManagerTest : public AdsFixture {
protected:
    // One capturing adapter per type, in this order, in the registry's AnalyticsConfig.
    AnalyticsManager& StartWith(const Types& types) {
        MakeGameManager({testsupport::CapturingAnalyticsConfig(types)});
        return AnalyticsManager::Instance();
    }
    // Gives the types of the adapters that recorded this kind, in call order, then empties the
    // whole record, other kinds included. Take one kind before causing the next, or its entries
    // are lost.
    Types TakeAdapters(const std::string& kind) {
        Types adapters;
        for (const CapturedSend& send : Captured())
            if (send.kind == kind) adapters.push_back(send.adapter);
        Captured().clear();
        return adapters;
    }

    // Serves both as the configuration order and as the expected result, so comparing with it
    // checks that adapters are called in the order they are listed.
    const Types allTypes{AnalyticsType::Editor, AnalyticsType::Appmetrica, AnalyticsType::Firebase, AnalyticsType::Appsflyer,
                         AnalyticsType::Facebook};
};

TEST_F(AnalyticsManagerTest, AnEventGoesToEveryAdapterSharingABitWithTheMaskInConfigurationOrder) {
    struct Case {
        const char* name;
        AnalyticsType mask;
        Types reached;
    };
    // One manager serves all the cases, which works because TakeAdapters clears the record after
    // each send.
    AnalyticsManager& analytics = StartWith(allTypes);
    // An adapter is reached when its type and the mask have a bit in common. CustomEvents has one
    // in common with two of the five types, and None with none of them, so nothing is recorded.
    for (const Case& c : {Case{"the game's events", AnalyticsType::CustomEvents, {AnalyticsType::Appmetrica, AnalyticsType::Appsflyer}},
                          Case{"all", AnalyticsType::All, allTypes},
                          Case{"ad revenue's mask", AnalyticsType::Firebase, {AnalyticsType::Firebase}},
                          Case{"two bits", AnalyticsType::Editor | AnalyticsType::Facebook, {AnalyticsType::Editor, AnalyticsType::Facebook}},
                          Case{"none", AnalyticsType::None, {}}}) {
        SCOPED_TRACE(c.name);
        analytics.SendEvent("level_start", AnalyticsParameters{{"level_number", 5}}, c.mask);
        EXPECT_EQ(TakeAdapters("event"), c.reached);
        analytics.SendAdRevenue(AnalyticsAdRevenueInfo{}, c.mask);
        EXPECT_EQ(TakeAdapters("revenue"), c.reached);
    }
}

TEST_F(AnalyticsManagerTest, ASendWithoutParametersUsesTheAdaptersOneArgumentSend) {
    AnalyticsManager& analytics = StartWith({AnalyticsType::Appmetrica});
    // Both sends reach the same adapter; they differ in whether the recorded optional holds a
    // parameter set at all, which adapters use to leave the parameters out.
    analytics.SendEvent("rate_us", AnalyticsType::CustomEvents);
    analytics.SendEvent("rate_us", AnalyticsParameters{}, AnalyticsType::CustomEvents);
    ASSERT_EQ(Captured().size(), 2u);
    EXPECT_FALSE(Captured()[0].parameters.has_value());
    EXPECT_TRUE(Captured()[1].parameters.has_value()) << "an empty dictionary is still a dictionary";
}

TEST_F(AnalyticsManagerTest, EveryAdapterIsBuiltAndInitialisedOnceAndFlushedOnPause) {
    AnalyticsManager& analytics = StartWith(allTypes);
    ASSERT_EQ(analytics.CurrentImplementations().size(), allTypes.size());
    for (const auto& adapter : analytics.CurrentImplementations())
        EXPECT_EQ(static_cast<CapturingAnalytics&>(*adapter).initializeCount, 1);
    Frame();  // the frame hub hears the application once it has started
    runtime->NotifyPause(true);
    EXPECT_EQ(TakeAdapters("flush"), allTypes) << "whatever their type";
    runtime->NotifyPause(false);
    EXPECT_EQ(TakeAdapters("flush"), Types{}) << "resuming sends nothing";
    analytics.ForceSendAllEvents();
    EXPECT_EQ(TakeAdapters("flush"), allTypes);
}

TEST_F(AnalyticsManagerTest, WithoutItsConfigThereAreNoAdaptersAndSendsGoNowhere) {
    // The fixture adds its audio configs but no AnalyticsConfig, so the manager starts with an
    // empty adapter list and reports it once.
    MakeGameManager({});
    AnalyticsManager& analytics = AnalyticsManager::Instance();
    ExpectErrors(1, "Config not found AnalyticsConfig");
    EXPECT_TRUE(analytics.CurrentImplementations().empty());
    analytics.SendEvent("level_start", AnalyticsParameters{{"level_number", 1}}, AnalyticsType::All);
    analytics.SendAdRevenue({}, AnalyticsType::All);
    runtime->NotifyPause(true);
    EXPECT_TRUE(Captured().empty());
}

TEST_F(AnalyticsManagerTest, AnEmptyEntryIsLeftOutAndTheOthersWork) {
    auto* config = NewAsset<AnalyticsConfig>("Analytics");
    auto* capturing = NewAsset<CapturingAnalyticsSettings>("Capturing");
    // The empty entry comes first, so the error must name index 0 and the adapter after it must
    // still be built.
    config->AvailableAnalytics = {nullptr, capturing};
    MakeGameManager({config});
    AnalyticsManager& analytics = AnalyticsManager::Instance();
    ExpectErrors(1, "'Analytics': field 'AvailableAnalytics[0]': the entry is empty");
    analytics.SendEvent("level_start", AnalyticsType::CustomEvents);
    EXPECT_EQ(TakeAdapters("event"), Types{AnalyticsType::Appmetrica});
}

TEST_F(AnalyticsManagerTest, ParametersKeepTheirFirstOrderAndTakeTheLastValue) {
    // The repeated "b" keeps its first place and takes 2.5. Set then appends "c" and replaces the
    // text of "a" in place with 2 to the power 40, 1099511627776, which also changes its type.
    AnalyticsParameters parameters{{"b", 1}, {"a", "x"}, {"b", 2.5}};
    parameters.Set("c", false).Set("a", std::int64_t{1} << 40);
    std::vector<std::string> keys;
    for (const auto& [key, value] : parameters) keys.push_back(key + "=" + value.Text());
    EXPECT_EQ(keys, (std::vector<std::string>{"b=2.5", "a=1099511627776", "c=False"}));
    EXPECT_TRUE(std::holds_alternative<std::int32_t>(AnalyticsValue(short{3}).Value()));
    // An unsigned int goes to 64 bits because its upper half does not fit a signed 32-bit integer,
    // whereas the short above widens to 32 bits.
    EXPECT_TRUE(std::holds_alternative<std::int64_t>(AnalyticsValue(3u).Value()));
    EXPECT_TRUE(std::holds_alternative<double>(AnalyticsValue(0.5f).Value()));
    // A literal must end up as text, although C++ would also convert its pointer to bool.
    EXPECT_TRUE(std::holds_alternative<std::string>(AnalyticsValue("text").Value()));
    // The largest unsigned 64-bit value is cut to the largest signed one; plain wrapping would
    // give -1.
    EXPECT_EQ(AnalyticsValue(~std::uint64_t{0}).Text(), "9223372036854775807") << "a huge count saturates";
    EXPECT_EQ(AnalyticsValue(1e20).Text(), "1E+20");
    EXPECT_EQ(AnalyticsValue(0.1).Text(), "0.1");
}

}  // namespace
}  // namespace adstest
