#pragma once
// The engine runs on one main thread, the one that made the runtime; workers may only post to
// the main-thread queue, complete task sources and write the log. Main-thread-only entry points
// check their caller in debug builds and stop the process with one error line naming the entry
// point, since such a call races with the frame and corrupts state silently.
#include <thread>

namespace engine {

// Set by the runtime for its life; no thread is the main one while no runtime exists.
void SetMainThread(std::thread::id thread);
// True on the main thread, and on any thread while no runtime exists.
bool OnMainThread();
[[noreturn]] void FailOffMainThread(const char* entryPoint);

}  // namespace engine

#ifdef NDEBUG
#define ENGINE_ASSERT_MAIN_THREAD(entryPoint) ((void)0)
#else
#define ENGINE_ASSERT_MAIN_THREAD(entryPoint) \
    (::engine::OnMainThread() ? (void)0 : ::engine::FailOffMainThread(entryPoint))
#endif
