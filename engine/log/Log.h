#pragma once
// The engine log. One entry per call, level first; an entry may span several lines.
// Entries go to the current log's sinks (standard error, an optional file, test captures); the
// runtime makes its log the current one for its life, and with none current entries go to
// standard error. The log sits below everything that writes to it and knows no runtime.
// Writing never throws. Any thread may write: entries are delivered one at a time, under the
// log's lock, so sinks need no lock of their own. Adding and removing sinks is for the main
// thread.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Error, Warning, Info, Exception };

std::string_view LogLevelName(LogLevel level);

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string text;
};

class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

// Writes "Level: text" lines to a stream owned elsewhere (stderr) or to a file it opens.
class StreamLogSink final : public ILogSink {
public:
    static std::shared_ptr<StreamLogSink> Stderr();
    // Returns null when the file cannot be opened.
    static std::shared_ptr<StreamLogSink> OpenFile(const std::string& path);
    ~StreamLogSink() override;
    void Write(const LogEntry& entry) override;

private:
    StreamLogSink(void* file, bool owned) : _file(file), _owned(owned) {}
    void* _file;
    bool _owned;
};

// Keeps every entry for tests to inspect.
class LogCapture final : public ILogSink {
public:
    void Write(const LogEntry& entry) override { _entries.push_back(entry); }
    const std::vector<LogEntry>& Entries() const { return _entries; }
    int Count(LogLevel level) const;
    // Entries of this level whose text contains the fragment.
    int Count(LogLevel level, std::string_view fragment) const;
    bool Contains(std::string_view fragment) const;
    void Clear() { _entries.clear(); }

private:
    std::vector<LogEntry> _entries;
};

class Log {
public:
    void Write(LogLevel level, std::string text);
    void AddSink(std::shared_ptr<ILogSink> sink);
    void RemoveSink(const ILogSink* sink);
    // Where LogError and the others write; null sends them to standard error.
    static void SetCurrent(Log* log);

private:
    std::recursive_mutex _mutex;
    std::vector<std::shared_ptr<ILogSink>> _sinks;
};

void LogError(std::string text);
void LogWarning(std::string text);
void LogInfo(std::string text);
void LogException(std::string text);

}  // namespace engine
