#pragma once
// Work posted to the main thread, drained once per frame in the routine phase. Anything posted
// while a drain runs (from the main thread or a worker) runs in the next frame's drain.
// Post is thread-safe; everything else is main-thread only. A worker that may outlive the
// runtime keeps a MainThreadPoster instead of the queue: its posts after teardown are dropped.
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

namespace detail {
struct MainThreadItems {
    explicit MainThreadItems(std::thread::id thread) : mainThread(thread) {}
    const std::thread::id mainThread;
    std::mutex mutex;
    std::vector<std::function<void()>> items;
    bool closed = false;
};
}  // namespace detail

// A thread-safe handle on a runtime's main-thread queue; empty when made without a runtime.
class MainThreadPoster {
public:
    MainThreadPoster() = default;
    explicit operator bool() const { return _items != nullptr; }
    // False when the work was dropped (no queue, or the runtime is going away).
    bool Post(std::function<void()> work) const;
    // True on the queue's main thread, and when there is no queue at all.
    bool IsMainThread() const { return _items == nullptr || std::this_thread::get_id() == _items->mainThread; }

private:
    friend class MainThreadQueue;
    explicit MainThreadPoster(std::shared_ptr<detail::MainThreadItems> items) : _items(std::move(items)) {}
    std::shared_ptr<detail::MainThreadItems> _items;
};

class MainThreadQueue {
public:
    MainThreadQueue() : _items(std::make_shared<detail::MainThreadItems>(std::this_thread::get_id())) {}
    void Post(std::function<void()> work) { Poster().Post(std::move(work)); }
    void Drain();
    // After this, posts are dropped (runtime teardown).
    void Close();
    bool IsMainThread() const { return std::this_thread::get_id() == _items->mainThread; }
    std::size_t Pending() const;
    MainThreadPoster Poster() const { return MainThreadPoster(_items); }

private:
    std::shared_ptr<detail::MainThreadItems> _items;
    // Reused by every drain, so a steady frame allocates nothing here.
    std::vector<std::function<void()>> _batch;
    bool _draining = false;
};

}  // namespace engine
