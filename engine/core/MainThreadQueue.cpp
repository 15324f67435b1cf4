#include "engine/core/MainThreadQueue.h"

#include "engine/core/Log.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(_mutex);
    if (_closed) return;
    _items.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(_mutex);
        batch.swap(_items);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& error) {
            LogException(std::string("Main-thread work failed: ") + error.what());
        } catch (...) {
            LogException("Main-thread work failed");
        }
    }
}

void MainThreadQueue::Close() {
    std::lock_guard lock(_mutex);
    _closed = true;
    _items.clear();
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(_mutex);
    return _items.size();
}

}  // namespace engine
