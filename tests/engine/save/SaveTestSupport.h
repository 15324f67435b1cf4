#pragma once
// Shared by the save-store suites: a fresh data folder per test and a runtime whose log is
// captured, so each test states exactly which error lines it expects.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/Log.h"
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

    // Checks that exactly `count` error lines arrived since the last check, each containing
    // `fragment`, then forgets them.
    void ExpectErrors(int count, std::string_view fragment = {}) {
        EXPECT_EQ(_log->Count(LogLevel::Error), count);
        EXPECT_EQ(_log->Count(LogLevel::Error, fragment), count) << "fragment: " << fragment;
        if (_log->Count(LogLevel::Error) != count)
            for (const auto& entry : _log->Entries()) ADD_FAILURE() << "logged: " << entry.text;
        _log->Clear();
    }

    const std::filesystem::path& Dir() const { return _dir.Path(); }

    TempDir _dir{"save-test"};
    Runtime _runtime{RuntimeOptions{}};
    std::shared_ptr<LogCapture> _log = std::make_shared<LogCapture>();
};

}  // namespace engine::savetest
