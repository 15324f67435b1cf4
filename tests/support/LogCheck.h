#pragma once
// A captured log that a test checks line by line: ExpectLog claims lines, and every error or
// exception line left unclaimed fails the test at its end.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "engine/log/Log.h"

class LogCheck {
public:
    std::shared_ptr<engine::LogCapture> Capture() const { return _capture; }

    // Exactly `count` lines of `level` since the last check, each holding `fragment`; then
    // forgets the log.
    void Expect(engine::LogLevel level, int count, std::string_view fragment = {}) {
        EXPECT_EQ(_capture->Count(level, fragment), count) << engine::LogLevelName(level) << " lines with '" << fragment << "'";
        EXPECT_EQ(_capture->Count(level), count);
        if (_capture->Count(level) != count)
            for (const auto& entry : _capture->Entries()) ADD_FAILURE() << "logged: " << entry.text;
        _capture->Clear();
    }
    void FailOnUnclaimedErrors() const {
        for (const auto& entry : _capture->Entries())
            if (entry.level == engine::LogLevel::Error || entry.level == engine::LogLevel::Exception)
                ADD_FAILURE() << "unexpected log line: " << engine::LogLevelName(entry.level) << ": " << entry.text;
    }

private:
    std::shared_ptr<engine::LogCapture> _capture = std::make_shared<engine::LogCapture>();
};
