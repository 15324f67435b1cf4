// Money is never lost or made by a crash: a writer process making currency changes and reward
// grants is killed (SIGKILL) at random moments, again and again on the same save folder, and
// after each kill the balances read back are exactly those of the last change it had seen
// return, or those of the one change it had started (which may have reached the disk just
// before the kill). Each change's effect is checked against the one announced before it.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "tests/framework/currencies/WriterGame.h"
#include "tests/support/KilledChild.h"
#include "tests/support/LogCheck.h"
#include "tests/support/TempDir.h"

namespace currencytest {
namespace {

using Quenlow::ResourcesFramework::Demo::MainMoneyHandler;

// The build passes the helper's location; without it the test is skipped.
std::string WriterPath() {
#ifdef CURRENCY_WRITER_CHILD_PATH
    return CURRENCY_WRITER_CHILD_PATH;
#else
    return {};
#endif
}

struct Balances {
    float main = 0;
    float keys = 0;
    friend bool operator==(const Balances&, const Balances&) = default;
};

std::string Text(const Balances& balances) {
    return std::to_string(balances.main) + " / " + std::to_string(balances.keys);
}

// Runs the writer for `runFor`, kills it and returns its complete output lines.
std::vector<std::string> WriterLines(const std::string& writer, const std::filesystem::path& dir, unsigned seed,
                                    std::chrono::milliseconds runFor) {
    const std::string output = testsupport::RunAndKill(writer, {dir.string(), std::to_string(seed)}, runFor);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(output.substr(start, end - start));
    return lines;
}

// The balances a fresh run of the game reads from the folder.
Balances ReadBack(const std::filesystem::path& dir) {
    LogCheck log;
    engine::Runtime runtime(engine::RuntimeOptions{.clock = std::make_shared<engine::ManualClock>(), .dataDir = dir});
    runtime.GetLog().AddSink(log.Capture());
    MakeWriterGame();
    const Balances balances{MainMoneyHandler::Instance().Balance(), KeysCurrencyHandler::Instance().Balance()};
    log.FailOnUnclaimedErrors();
    return balances;
}

TEST(CurrencyDurabilityTest, AfterEveryKillTheBalancesAreThoseOfTheLastAcknowledgedChange) {
    const std::string writer = WriterPath();
    if (writer.empty()) GTEST_SKIP() << "CURRENCY_WRITER_CHILD_PATH is not defined for this build";
    TempDir folder("currency-kills");
    std::mt19937 random(20261227);
    Balances current{WriterMainDefault, WriterKeysDefault};
    int acknowledged = 0;
    int inFlightLanded = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int round = 0; round < 12 && std::chrono::steady_clock::now() - started < std::chrono::seconds(10); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto runFor = std::chrono::milliseconds(std::uniform_int_distribution<int>(30, 400)(random));
        const std::vector<std::string> lines = WriterLines(writer, folder.Path(), random(), runFor);
        std::optional<std::pair<std::string, float>> pending;
        for (const std::string& line : lines) {
            std::istringstream words(line);
            std::string word;
            words >> word;
            if (word == "start") {
                Balances announced;
                words >> announced.main >> announced.keys;
                ASSERT_EQ(announced, current) << "the writer started from " << Text(announced);
            } else if (word == "intent") {
                int index = 0;
                std::string currency;
                float change = 0;
                words >> index >> currency >> change;
                pending.emplace(currency, change);
            } else if (word == "done") {
                ASSERT_TRUE(pending.has_value()) << line;
                Balances expected = current;
                (pending->first == "main" ? expected.main : expected.keys) += pending->second;
                int index = 0;
                Balances reported;
                words >> index >> reported.main >> reported.keys;
                ASSERT_EQ(reported, expected) << line << " after " << Text(current) << ": money was lost or made";
                current = reported;
                pending.reset();
                ++acknowledged;
            } else {
                ADD_FAILURE() << "unexpected line from the writer: " << line;
            }
        }
        const Balances loaded = ReadBack(folder.Path());
        if (loaded == current) continue;
        ASSERT_TRUE(pending.has_value()) << "read back " << Text(loaded) << ", last acknowledged " << Text(current);
        Balances landed = current;
        (pending->first == "main" ? landed.main : landed.keys) += pending->second;
        ASSERT_EQ(loaded, landed) << "read back " << Text(loaded) << ", last acknowledged " << Text(current);
        current = landed;
        ++inFlightLanded;
    }
    EXPECT_GT(acknowledged, 100) << "the writer got too few changes done; the test proved little";
    RecordProperty("acknowledged", acknowledged);
    RecordProperty("in_flight_landed", inFlightLanded);
}

}  // namespace
}  // namespace currencytest
