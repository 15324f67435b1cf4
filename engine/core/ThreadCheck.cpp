/*
 * Holds the main thread's id in one atomic, which OnMainThread compares with the calling thread,
 * so that workers can ask too.
 */
#include "engine/core/ThreadCheck.h"

#include <atomic>
#include <cstdlib>
#include <string>

#include "engine/log/Log.h"

namespace engine {

namespace {
std::atomic<std::thread::id> g_mainThread{};
}  // namespace

void SetMainThread(std::thread::id thread) { g_mainThread.store(thread, std::memory_order_release); }

bool OnMainThread() {
    const std::thread::id main = g_mainThread.load(std::memory_order_acquire);
    // A default id belongs to no running thread and means that none is set.
    return main == std::thread::id() || main == std::this_thread::get_id();
}

void FailOffMainThread(const char* entryPoint) {
    // Written before the abort, which runs no destructors.
    StreamLogSink::Stderr()->Write(LogEntry{LogLevel::Error, std::string(entryPoint) + " was called off the main thread"});
    std::abort();
}

}  // namespace engine
