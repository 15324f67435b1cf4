#pragma once
// Runs a writer process, kills it with SIGKILL at a chosen moment and reads what it had
// acknowledged: the lines it appended (and synced) to a file of its own before going on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace engine::savetest {

struct WriterEnd {
    bool killed = false;  // by our SIGKILL, or by its own
    int exitCode = -1;    // when it ended by itself
};

inline std::vector<std::string> AcknowledgedLines(const std::filesystem::path& path);

// Starts `argv` (argv[0] is the program) and kills it `runFor` later, unless it ended before.
// With `ready`, the time counts from the first line the writer acknowledges there: starting
// takes a sanitizer build far longer than a normal one.
inline WriterEnd RunAndKill(const std::vector<std::string>& argv, std::chrono::microseconds runFor,
                            const std::filesystem::path& ready = {}) {
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
        ADD_FAILURE() << "could not start " << argv[0];
        return {};
    }
    int status = 0;
    pid_t ended = 0;
    const auto started = std::chrono::steady_clock::now();
    if (!ready.empty()) {
        while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && AcknowledgedLines(ready).empty() &&
               std::chrono::steady_clock::now() < started + std::chrono::seconds(10))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const auto deadline = std::chrono::steady_clock::now() + runFor;
    while (ended == 0 && (ended = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (ended == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    WriterEnd end;
    end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
    return end;
}

// Where the writers' acknowledgements go: a memory file system when there is one, where a sync
// costs microseconds rather than the milliseconds of a disk, so the writer spends its time
// saving.
inline std::filesystem::path FastSyncFolder() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

// The complete lines of the file; a line cut short by the kill has no end of line and is left out.
inline std::vector<std::string> AcknowledgedLines(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// One run of a writer that acknowledges "ready" once its files are open, then its operations by
// their numbers, one a line, into `acknowledgements` (named in `argv`). Killed a random 1 to
// 25 ms after it is ready, it answers how many operations were acknowledged, or -1 (with a
// test failure) when the run went wrong.
inline int KillAtRandom(const std::vector<std::string>& argv, const std::filesystem::path& acknowledgements, std::mt19937& random) {
    const auto runFor = std::chrono::microseconds(std::uniform_int_distribution<int>(1'000, 25'000)(random));
    const WriterEnd end = RunAndKill(argv, runFor, acknowledgements);
    if (!end.killed) {
        ADD_FAILURE() << "the writer ended by itself with code " << end.exitCode;
        return -1;
    }
    const std::vector<std::string> lines = AcknowledgedLines(acknowledgements);
    if (lines.empty() || lines.front() != "ready") {
        ADD_FAILURE() << "the writer was killed before it was ready";
        return -1;
    }
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i] != std::to_string(i - 1)) {
            ADD_FAILURE() << "acknowledgement " << i << " reads '" << lines[i] << "'";
            return -1;
        }
    }
    return static_cast<int>(lines.size()) - 1;
}

}  // namespace engine::savetest
