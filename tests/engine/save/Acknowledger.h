#pragma once
// The side of a killed writer that tells the test what it had done: each line is appended and
// synced to the disk before the writer goes on, so a line present means the work was finished.
#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace engine::savetest {

class Acknowledger {
public:
    explicit Acknowledger(const char* path) : _fd(open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644)) {}
    ~Acknowledger() {
        if (_fd >= 0) close(_fd);
    }
    Acknowledger(const Acknowledger&) = delete;
    Acknowledger& operator=(const Acknowledger&) = delete;

    bool IsOpen() const { return _fd >= 0; }
    bool operator()(const std::string& line) const {
        const std::string text = line + "\n";
        return write(_fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fdatasync(_fd) == 0;
    }

private:
    int _fd;
};

}  // namespace engine::savetest
