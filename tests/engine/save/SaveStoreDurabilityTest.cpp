// Kills a real writer process at random moments and checks that every save it had returned
// from is intact on disk, across several kills of the same files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/save/SaveStore.h"
#include "tests/engine/save/SaveTestSupport.h"

extern char** environ;

namespace engine {
namespace {

// The build passes the helper's location; without it the test is skipped.
std::string WriterPath() {
#ifdef SAVE_WRITER_CHILD_PATH
    return SAVE_WRITER_CHILD_PATH;
#else
    return {};
#endif
}

struct KillRun {
    std::string prefix;
    int lastSaved = -1;
};

// Runs the writer for `runFor`, kills it with SIGKILL and returns the last round it reported.
// Lines still in the pipe after the kill were written after their saves returned, so they count.
int RunAndKill(const std::string& writer, const std::filesystem::path& dir, const std::string& prefix,
               std::chrono::milliseconds runFor) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe failed";
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    const std::string dirText = dir.string();
    char* argv[] = {const_cast<char*>(writer.c_str()), const_cast<char*>(dirText.c_str()),
                    const_cast<char*>(prefix.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, writer.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        ADD_FAILURE() << "could not start " << writer;
        return -1;
    }

    std::string output;
    char buffer[4096];
    const auto deadline = std::chrono::steady_clock::now() + runFor;
    bool open = true;
    while (open) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd pfd{fds[0], POLLIN, 0};
        if (poll(&pfd, 1, static_cast<int>(left.count())) <= 0) continue;
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) open = false;
        else output.append(buffer, static_cast<std::size_t>(n));
    }
    kill(pid, SIGKILL);
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended on its own, status " << status;

    std::istringstream lines(output);
    std::string word;
    int expected = 0;
    int value = -1;
    int last = -1;
    while (lines >> word >> value) {
        EXPECT_EQ(word, "saved");
        EXPECT_EQ(value, expected++);
        last = value;
    }
    return last;
}

template <class T>
void ExpectAbsentOrEqual(SaveStore& store, const std::string& key, const T& expected) {
    if (!store.KeyExists(key)) return;
    T value{};
    EXPECT_EQ(store.TryLoad(key, value), LoadResult::Ok) << key;
    EXPECT_EQ(value, expected) << key;
}

class SaveStoreDurabilityTest : public savetest::SaveTestBase {};

TEST_F(SaveStoreDurabilityTest, EverySaveThatReturnedSurvivesAKill) {
    const std::string writer = WriterPath();
    if (writer.empty()) GTEST_SKIP() << "SAVE_WRITER_CHILD_PATH is not defined for this build";
    std::vector<KillRun> runs;
    for (const unsigned seed : {11u, 23u, 5051u, 77u, 90210u}) {
        std::mt19937 random(seed);
        const auto runFor = std::chrono::milliseconds(std::uniform_int_distribution<int>(20, 200)(random));
        KillRun run{"r" + std::to_string(seed) + "_", -1};
        run.lastSaved = RunAndKill(writer, Dir(), run.prefix, runFor);
        runs.push_back(run);
    }

    int totalSaved = 0;
    SaveStore store(Dir());
    for (const KillRun& run : runs) {
        SCOPED_TRACE(run.prefix + " last saved " + std::to_string(run.lastSaved));
        totalSaved += run.lastSaved + 1;
        for (int i = 0; i <= run.lastSaved; ++i) {
            const std::string key = run.prefix + std::to_string(i);
            ASSERT_EQ(store.Load(key + "_int", -1), i) << key;
            ASSERT_EQ(store.Load(key + "_float", -1.0f), static_cast<float>(i) * 0.5f) << key;
            ASSERT_EQ(store.Load(key + "_string", ""), "v" + std::to_string(i)) << key;
            ASSERT_EQ(store.Load(key + "_json", nlohmann::json()), (nlohmann::json{{"i", i}})) << key;
        }
        // The round in flight at the kill may be partly there, but never torn within an entry.
        const int next = run.lastSaved + 1;
        const std::string nextKey = run.prefix + std::to_string(next);
        ExpectAbsentOrEqual(store, nextKey + "_int", next);
        ExpectAbsentOrEqual(store, nextKey + "_float", static_cast<float>(next) * 0.5f);
        ExpectAbsentOrEqual(store, nextKey + "_string", "v" + std::to_string(next));
        ExpectAbsentOrEqual(store, nextKey + "_json", nlohmann::json{{"i", next}});
        EXPECT_FALSE(store.KeyExists(run.prefix + std::to_string(run.lastSaved + 2) + "_int"));
    }
    EXPECT_GT(totalSaved, 0) << "the writer never got a save done; the test proved nothing";
}

}  // namespace
}  // namespace engine
