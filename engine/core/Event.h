#pragma once
// Multicast callbacks. Add returns a token that removes exactly that subscription (the same
// handler may be added twice). A raise calls the handlers present when it began, in
// subscription order, skipping those removed meanwhile and those whose owner object died;
// handlers added during a raise are first called by the next one. A handler that throws is
// logged and the raise goes on. RaiseOnce is for one-shot events: it clears the list after
// the raise, dropping handlers added during it as well. The event may be destroyed by one of
// its own handlers (its owner died): the raise then stops at once.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

struct EventToken {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(EventToken, EventToken) = default;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() { *_alive = false; }

    EventToken Add(Handler handler) { return AddEntry(std::move(handler), ObjectId{}); }
    // The handler is skipped (and dropped) once the owner is destroyed.
    EventToken Add(const Object* owner, Handler handler) {
        return AddEntry(std::move(handler), owner ? owner->GetInstanceId() : ObjectId{});
    }
    EventToken operator+=(Handler handler) { return Add(std::move(handler)); }

    // Removes one subscription; an unknown or empty token does nothing.
    void Remove(EventToken token) {
        for (Entry& entry : _entries) {
            if (entry.id == token.id && !entry.removed) {
                entry.removed = true;
                ++_removedCount;
                break;
            }
        }
        Compact();
    }
    void Clear() {
        for (Entry& entry : _entries) entry.removed = true;
        _removedCount = _entries.size();
        Compact();
    }
    bool HasHandlers() const { return _entries.size() > _removedCount; }
    std::size_t Count() const { return _entries.size() - _removedCount; }

    void Raise(Args... args) {
        if (_entries.empty()) return;
        const std::shared_ptr<bool> alive = _alive;
        const std::size_t count = _entries.size();
        ++_raising;
        for (std::size_t i = 0; i < count; ++i) {
            if (_entries[i].removed) continue;
            if (_entries[i].owner && !OwnerAlive(_entries[i].owner)) {
                _entries[i].removed = true;
                ++_removedCount;
                continue;
            }
            // Copy: the handler may remove itself (or clear the event) while it runs.
            Handler handler = _entries[i].handler;
            try {
                handler(args...);
            } catch (const std::exception& error) {
                LogException(std::string("Event handler failed: ") + error.what());
            } catch (...) {
                LogException("Event handler failed");
            }
            if (!*alive) return;
        }
        --_raising;
        Compact();
    }
    void RaiseOnce(Args... args) {
        const std::shared_ptr<bool> alive = _alive;
        Raise(args...);
        if (*alive) Clear();
    }
    void operator()(Args... args) { Raise(args...); }

private:
    struct Entry {
        std::uint64_t id;
        ObjectId owner;
        Handler handler;
        bool removed = false;
    };

    EventToken AddEntry(Handler handler, ObjectId owner) {
        if (!handler) return {};
        const std::uint64_t id = ++_nextId;
        _entries.push_back(Entry{id, owner, std::move(handler)});
        return EventToken{id};
    }
    static bool OwnerAlive(ObjectId owner) {
        const Object* object = CurrentObjects().Resolve(owner);
        return object != nullptr && object->IsAlive();
    }
    void Compact() {
        if (_raising > 0 || _removedCount == 0) return;
        std::erase_if(_entries, [](const Entry& entry) { return entry.removed; });
        _removedCount = 0;
    }

    std::vector<Entry> _entries;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    std::uint64_t _nextId = 0;
    std::size_t _removedCount = 0;
    int _raising = 0;
};

}  // namespace engine
