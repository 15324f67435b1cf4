#include "ads/analytics/sdk/JsonLinesFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "engine/log/Log.h"
#include "engine/core/Runtime.h"

JsonLinesFile::JsonLinesFile(std::string fileName) : _path(engine::Runtime::Current().Options().dataDir / fileName) {}

JsonLinesFile::~JsonLinesFile() {
    if (_fd >= 0) close(_fd);
}

void JsonLinesFile::Report(const std::string& what, int error) {
    if (_reported) return;
    _reported = true;
    engine::LogError("Analytics file '" + _path.string() + "' cannot be " + what + " (" + std::strerror(error) +
                     "); its events are dropped and the game goes on");
}

void JsonLinesFile::Append(std::string_view line) {
    if (_fd < 0) {
        if (_openTried) return;
        _openTried = true;
        std::error_code ignored;
        std::filesystem::create_directories(_path.parent_path(), ignored);
        _fd = open(_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (_fd < 0) {
            Report("opened", errno);
            return;
        }
    }
    // One write(2) of the line and its break: writev of the two pieces measured slower.
    _buffer.assign(line);
    _buffer += '\n';
    std::size_t done = 0;
    // A short write (a full disk, a signal) continues where it stopped, so a line is never
    // left cut while the file can still take bytes.
    while (done < _buffer.size()) {
        const ssize_t written = write(_fd, _buffer.data() + done, _buffer.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            Report("written", written < 0 ? errno : ENOSPC);
            return;
        }
        done += static_cast<std::size_t>(written);
    }
}
