#pragma once
// Shared by the save-store suites: a fresh data folder per test and a runtime whose log is
// captured, so each test states exactly which lines it expects; and the faults a data folder
// meets in the field (a folder that cannot be written, a full disk), made real for a while.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "tests/support/TempDir.h"

namespace engine::savetest {

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// "ok" for a sound database; read without touching the file.
inline std::string IntegrityCheck(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            verdict = text != nullptr ? text : "";
        } else {
            verdict = sqlite3_errmsg(db);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return verdict;
}

// Makes `folder` refuse writes until destroyed. The permission bits alone do not stop root,
// which the test machines run as, so root also takes the identity of "nobody" meanwhile (the
// folder stays readable to it). Active() is false when neither can be done.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder) : _folder(std::move(folder)) {
        struct stat info {};
        if (stat(_folder.c_str(), &info) != 0) return;
        _mode = info.st_mode & 07777;
        if (geteuid() == 0) {
            // "nobody" must reach the folder through the private temporary folders above it.
            for (std::filesystem::path above = _folder.parent_path(); !above.empty() && above != above.parent_path();
                 above = above.parent_path()) {
                if (stat(above.c_str(), &info) == 0 && (info.st_mode & (S_IXGRP | S_IXOTH)) != (S_IXGRP | S_IXOTH) &&
                    chmod(above.c_str(), (info.st_mode & 07777) | S_IXGRP | S_IXOTH) == 0)
                    _opened.emplace_back(above, info.st_mode & 07777);
            }
        }
        if (chmod(_folder.c_str(), 0555) != 0 || (geteuid() == 0 && seteuid(Nobody) != 0)) {
            Restore();
            return;
        }
        _active = true;
    }
    ~ReadOnlyFolder() {
        if (geteuid() == Nobody && seteuid(0) != 0) std::abort();
        if (_active) Restore();
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    bool Active() const { return _active; }

private:
    static constexpr uid_t Nobody = 65534;
    void Restore() {
        chmod(_folder.c_str(), _mode);
        for (const auto& [above, mode] : _opened) chmod(above.c_str(), mode);
    }
    std::filesystem::path _folder;
    mode_t _mode = 0700;
    std::vector<std::pair<std::filesystem::path, mode_t>> _opened;
    bool _active = false;
};

// A disk that is full for this process: no file may grow past the size of the smallest file
// in `folder`, so every append to a database or its -wal fails as it would with no space left,
// while what is already written stays readable.
class FullDisk {
public:
    explicit FullDisk(const std::filesystem::path& folder) {
        rlim_t smallest = RLIM_INFINITY;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.is_regular_file() && entry.file_size() > 0) smallest = std::min<rlim_t>(smallest, entry.file_size());
        getrlimit(RLIMIT_FSIZE, &_limit);
        // Past the limit the kernel raises SIGXFSZ, which would end the process; ignored, the
        // write fails with EFBIG instead.
        _handler = signal(SIGXFSZ, SIG_IGN);
        rlimit full = _limit;
        full.rlim_cur = smallest == RLIM_INFINITY ? 1 : smallest;
        setrlimit(RLIMIT_FSIZE, &full);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &_limit);
        signal(SIGXFSZ, _handler);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit _limit{};
    sighandler_t _handler = SIG_DFL;
};

class SaveTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(_dir.Path().empty());
        _runtime.GetLog().AddSink(_log);
    }
    void TearDown() override {
        for (const auto& entry : _log->Entries())
            ADD_FAILURE() << "unexpected log line: " << LogLevelName(entry.level) << ": " << entry.text;
    }

    // Checks that exactly `count` lines of `level` arrived since the last check of that level,
    // each containing `fragment`, then forgets them; lines of other levels wait for their check.
    void ExpectLog(LogLevel level, int count, std::string_view fragment = {}) {
        EXPECT_EQ(_log->Count(level), count);
        EXPECT_EQ(_log->Count(level, fragment), count) << "fragment: " << fragment;
        const bool matched = _log->Count(level) == count && _log->Count(level, fragment) == count;
        const std::vector<LogEntry> entries = _log->Entries();
        _log->Clear();
        for (const LogEntry& entry : entries) {
            if (entry.level != level) _log->Write(entry);
            else if (!matched) ADD_FAILURE() << "logged: " << LogLevelName(entry.level) << ": " << entry.text;
        }
    }
    void ExpectErrors(int count, std::string_view fragment = {}) { ExpectLog(LogLevel::Error, count, fragment); }

    const std::filesystem::path& Dir() const { return _dir.Path(); }

    TempDir _dir{"save-test"};
    Runtime _runtime{RuntimeOptions{}};
    std::shared_ptr<LogCapture> _log = std::make_shared<LogCapture>();
};

}  // namespace engine::savetest
