// Money is never lost or made by a crash: a writer process making currency changes and reward
// grants is killed (SIGKILL) at random moments, again and again on the same save folder, and
// after each kill the balances read back are exactly those of the last change it had seen
// return, or those of the one change it had started (which may have reached the disk just
// before the kill). Each change's effect is checked against the one announced before it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "tests/framework/currencies/WriterGame.h"
#include "tests/support/LogCheck.h"
#include "tests/support/TempDir.h"

extern char** environ;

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
std::vector<std::string> RunAndKill(const std::string& writer, const std::filesystem::path& dir, unsigned seed,
                                    std::chrono::milliseconds runFor) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    const std::string dirText = dir.string();
    const std::string seedText = std::to_string(seed);
    char* argv[] = {const_cast<char*>(writer.c_str()), const_cast<char*>(dirText.c_str()), const_cast<char*>(seedText.c_str()),
                    nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, writer.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        ADD_FAILURE() << "could not start " << writer;
        return {};
    }
    std::string output;
    char buffer[4096];
    const auto deadline = std::chrono::steady_clock::now() + runFor;
    for (bool open = true; open;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd pfd{fds[0], POLLIN, 0};
        if (poll(&pfd, 1, static_cast<int>(left.count())) <= 0) continue;
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) open = false;
        else output.append(buffer, static_cast<std::size_t>(n));
    }
    kill(pid, SIGKILL);
    // Lines still in the pipe were written before the kill, so they count.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended on its own, status " << status;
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
        const std::vector<std::string> lines = RunAndKill(writer, folder.Path(), random(), runFor);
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
