/*
 * Reads the memory size from /proc/meminfo, keeps quality settings and opens links. A link must
 * pass IsAllowedUrl, then goes to the opener installed on the current runtime, or to xdg-open when
 * there is none. The opener and the quality settings are both services of that runtime.
 */
#include "engine/core/Device.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/text/StringHelpers.h"

namespace engine {
namespace {

// Starts xdg-open through a double fork so that no zombie is left behind and the game never
// waits for the browser; a close-on-exec pipe reports an exec failure back to us.
bool LaunchXdgOpen(const std::string& url) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        LogError(std::string("Can't open link: ") + std::strerror(errno));
        return false;
    }
    const pid_t child = fork();
    if (child < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        LogError(std::string("Can't open link: ") + std::strerror(errno));
        return false;
    }
    if (child == 0) {
        close(pipeFds[0]);
        const pid_t grandchild = fork();
        // The middle process exits at once, so waitpid below returns without waiting for the
        // browser; status 1 reports a failed second fork.
        if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
        setsid();
        char program[] = "xdg-open";
        char* argv[] = {program, const_cast<char*>(url.c_str()), nullptr};
        execvp(program, argv);
        const int error = errno;
        [[maybe_unused]] const ssize_t written = write(pipeFds[1], &error, sizeof error);
        // Unlike exit, _exit skips the exit handlers and stream buffers inherited from the game.
        _exit(127);
    }
    // The parent must drop its own write end, or the read below would never see end of file after
    // a successful exec.
    close(pipeFds[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int execError = 0;
    ssize_t got;
    // Blocks until exec succeeds, which closes the last write end and gives 0 bytes, or fails and
    // sends its errno.
    do {
        got = read(pipeFds[0], &execError, sizeof execError);
    } while (got < 0 && errno == EINTR);
    close(pipeFds[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        LogError("Can't open link: could not start the opener");
        return false;
    }
    if (got == static_cast<ssize_t>(sizeof execError)) {
        LogError(std::string("Can't open link: xdg-open: ") + std::strerror(execError));
        return false;
    }
    return true;
}

struct UrlOpenerSlot {
    std::function<bool(const std::string&)> opener;
};

// Per runtime, so a test's recording opener never leaks into the next test.
std::function<bool(const std::string&)>* UrlOpener() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? &runtime->Service<UrlOpenerSlot>().opener : nullptr;
}

}  // namespace

int SystemMemoryMB() {
    std::ifstream file("/proc/meminfo");
    std::string line;
    while (std::getline(file, line)) {
        if (!line.starts_with("MemTotal:")) continue;
        // Skips the 9 characters of the label: "MemTotal: 16384000 kB" gives 16384000 / 1024 =
        // 16000.
        std::istringstream fields(line.substr(9));
        long long kilobytes = 0;
        std::string unit;
        if (fields >> kilobytes >> unit && unit == "kB" && kilobytes > 0)
            return static_cast<int>(kilobytes / 1024);
        break;
    }
    LogError("Can't read the system memory size from /proc/meminfo");
    return 0;
}

bool IsAllowedUrl(const std::string& url) {
    static constexpr const char* schemes[] = {"http://", "https://", "market://", "itms-apps://"};
    const std::string lower = ToLowerAscii(url);
    bool schemeOk = false;
    for (const char* scheme : schemes) {
        const std::string_view prefix(scheme);
        if (lower.starts_with(prefix) && lower.size() > prefix.size()) schemeOk = true;
    }
    if (!schemeOk) return false;
    // Unsigned, so UTF-8 bytes from 0x80 up pass; as negative chars they would fail the 0x20 test.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

bool OpenUrl(const std::string& url) {
    if (!IsAllowedUrl(url)) {
        // The link is content; keep control characters out of the log line.
        std::string shown = url;
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
        LogError("Refused to open link \"" + shown + "\": only http, https, market and itms-apps links are opened");
        return false;
    }
    // The pointer is null without a runtime and the function is empty when no opener is installed;
    // both fall through to xdg-open.
    if (const auto* opener = UrlOpener(); opener && *opener) return (*opener)(url);
    return LaunchXdgOpen(url);
}

void SetUrlOpener(std::function<bool(const std::string&)> opener) {
    // Without a current runtime the given opener is dropped.
    if (auto* slot = UrlOpener()) *slot = std::move(opener);
}

QualitySettings& CurrentQualitySettings() { return Runtime::Current().Service<QualitySettings>(); }

}  // namespace engine
