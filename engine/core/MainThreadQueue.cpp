#include "engine/core/MainThreadQueue.h"

#include "engine/log/Log.h"
#include "engine/core/ThreadCheck.h"

namespace engine {

bool MainThreadPoster::Post(std::function<void()> work) const {
    if (!work || !_items) return false;
    std::lock_guard lock(_items->mutex);
    if (_items->closed) return false;
    _items->items.push_back(std::move(work));
    return true;
}

void MainThreadQueue::Drain() {
    ENGINE_ASSERT_MAIN_THREAD("MainThreadQueue::Drain");
    if (_draining) return;
    {
        std::lock_guard lock(_items->mutex);
        if (_items->items.empty()) return;
        _batch.swap(_items->items);
    }
    // Work may post more, for the next drain; a drain asked for from inside this one does nothing.
    _draining = true;
    for (auto& work : _batch) {
        try {
            work();
        } catch (const std::exception& error) {
            LogException(std::string("Main-thread work failed: ") + error.what());
        } catch (...) {
            LogException("Main-thread work failed");
        }
    }
    _batch.clear();
    _draining = false;
}

void MainThreadQueue::Close() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(_items->mutex);
        _items->closed = true;
        dropped.swap(_items->items);
    }
    // Destroyed outside the lock: a dropped closure may own work that posts again.
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(_items->mutex);
    return _items->items.size();
}

}  // namespace engine
