/*
 * Carries entries from the free functions to the sinks. LogError and its siblings read one atomic
 * pointer to the current Log and fall back to standard error when it is null. Log::Write then
 * hands the entry to its sinks in the order they were added, under the log's lock, with a
 * per-thread flag that catches sinks which log while being written to.
 */
#include "engine/log/Log.h"

#include <atomic>
#include <cstdio>

namespace engine {

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Error: return "Error";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Info: return "Info";
        case LogLevel::Exception: return "Exception";
    }
    // Reached only by a value outside the enum.
    return "Info";
}

std::shared_ptr<StreamLogSink> StreamLogSink::Stderr() {
    // Not owned, so destroying the sink leaves stderr open for the rest of the process.
    return std::shared_ptr<StreamLogSink>(new StreamLogSink(stderr, false));
}

std::shared_ptr<StreamLogSink> StreamLogSink::OpenFile(const std::string& path) {
    // Mode "w" empties a file that already exists.
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) return nullptr;
    return std::shared_ptr<StreamLogSink>(new StreamLogSink(file, true));
}

StreamLogSink::~StreamLogSink() {
    if (_owned) std::fclose(static_cast<std::FILE*>(_file));
}

void StreamLogSink::Write(const LogEntry& entry) {
    auto* file = static_cast<std::FILE*>(_file);
    const std::string_view level = LogLevelName(entry.level);
    // The level is a view with no promised terminator, hence the explicit length. The text goes in
    // as an argument, so a '%' in it is printed as it is.
    std::fprintf(file, "%.*s: %s\n", static_cast<int>(level.size()), level.data(), entry.text.c_str());
    // Flushed per entry, so lines already written are not left in the stream's buffer if the
    // process crashes.
    std::fflush(file);
}

int LogCapture::Count(LogLevel level) const {
    int count = 0;
    for (const auto& entry : _entries) count += entry.level == level ? 1 : 0;
    return count;
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    int count = 0;
    for (const auto& entry : _entries)
        count += (entry.level == level && entry.text.find(fragment) != std::string::npos) ? 1 : 0;
    return count;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& entry : _entries)
        if (entry.text.find(fragment) != std::string::npos) return true;
    return false;
}

namespace {
// Per thread: a sink that logs from inside Write (on its own thread) would recurse forever, or
// wait for the lock it holds.
thread_local bool t_writing = false;
}  // namespace

void Log::Write(LogLevel level, std::string text) {
    const LogEntry entry{level, std::move(text)};
    // A nested entry skips the sinks and goes to standard error, so it is not lost.
    if (t_writing) {
        StreamLogSink::Stderr()->Write(entry);
        return;
    }
    t_writing = true;
    {
        // Recursive, and a copy: a sink may add or remove sinks from inside Write.
        std::lock_guard lock(_mutex);
        // The copy shares ownership: a sink removed during the loop stays alive and may still get
        // this entry, while one added gets the next.
        const auto sinks = _sinks;
        for (const auto& sink : sinks) sink->Write(entry);
    }
    t_writing = false;
}

void Log::AddSink(std::shared_ptr<ILogSink> sink) {
    if (!sink) return;
    std::lock_guard lock(_mutex);
    _sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const ILogSink* sink) {
    std::lock_guard lock(_mutex);
    // Compares addresses, so a sink added twice is removed entirely and an unknown one changes
    // nothing.
    std::erase_if(_sinks, [sink](const std::shared_ptr<ILogSink>& s) { return s.get() == sink; });
}

namespace {
std::atomic<Log*> g_current = nullptr;

void WriteTo(LogLevel level, std::string text) {
    if (Log* log = g_current.load(std::memory_order_acquire)) {
        log->Write(level, std::move(text));
        return;
    }
    StreamLogSink::Stderr()->Write(LogEntry{level, std::move(text)});
}
}  // namespace

// The release pairs with the acquire in WriteTo, so a thread that sees the pointer also sees the
// log fully built. The log is not owned and must outlive its time as the current one.
void Log::SetCurrent(Log* log) { g_current.store(log, std::memory_order_release); }

void LogError(std::string text) { WriteTo(LogLevel::Error, std::move(text)); }
void LogWarning(std::string text) { WriteTo(LogLevel::Warning, std::move(text)); }
void LogInfo(std::string text) { WriteTo(LogLevel::Info, std::move(text)); }
void LogException(std::string text) { WriteTo(LogLevel::Exception, std::move(text)); }

}  // namespace engine
