#pragma once
// Work posted to the main thread, drained once per frame in the routine phase. Anything posted
// while a drain runs (from the main thread or a worker) runs in the next frame's drain.
// Post is thread-safe; everything else is main-thread only.
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    MainThreadQueue() : _mainThread(std::this_thread::get_id()) {}
    void Post(std::function<void()> work);
    void Drain();
    // After this, posts are dropped (runtime teardown).
    void Close();
    bool IsMainThread() const { return std::this_thread::get_id() == _mainThread; }
    std::size_t Pending() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _items;
    std::thread::id _mainThread;
    bool _closed = false;
};

}  // namespace engine
