#pragma once
// Multicast callbacks. Add returns a token that removes exactly that subscription (the same
// handler may be added twice). A raise calls the handlers present when it began, in
// subscription order, skipping those removed meanwhile and those whose owner object died;
// handlers added during a raise are first called by the next one. A handler that throws is
// logged and the raise goes on. RaiseOnce is for one-shot events: it clears the list after
// the raise, dropping handlers added during it as well. The event may be destroyed by one of
// its own handlers (its owner died): the raise then stops at once. A raise neither copies nor
// allocates: handlers stay in place while any raise runs (additions wait beside the list, and
// a destroyed event leaves its handlers to the raise that is running them).
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/core/Object.h"
#include "engine/core/ThreadCheck.h"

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
    ~Event() {
        if (!_life) return;
        _life->alive = false;
        // A running raise may be inside one of these handlers: it frees them when it unwinds.
        if (_raising > 0) _life->orphans = std::move(_entries);
    }

    EventToken Add(Handler handler) { return AddEntry(std::move(handler), ObjectId{}); }
    // The handler is skipped (and dropped) once the owner is destroyed.
    EventToken Add(const Object* owner, Handler handler) {
        return AddEntry(std::move(handler), owner ? owner->GetInstanceId() : ObjectId{});
    }
    EventToken operator+=(Handler handler) { return Add(std::move(handler)); }

    // Removes one subscription; an unknown or empty token does nothing.
    void Remove(EventToken token) {
        if (!token) return;
        if (!MarkRemoved(_entries, token) && !MarkRemoved(_added, token)) return;
        Compact();
    }
    void Clear() {
        for (Entry& entry : _entries) entry.removed = true;
        _removedCount = _entries.size();
        _added.clear();
        Compact();
    }
    bool HasHandlers() const { return Count() > 0; }
    std::size_t Count() const {
        std::size_t added = 0;
        for (const Entry& entry : _added) added += entry.removed ? 0 : 1;
        return _entries.size() - _removedCount + added;
    }

    void Raise(Args... args) {
        if (_entries.empty()) return;
        ENGINE_ASSERT_MAIN_THREAD("Event::Raise");
        if (!_life) _life = std::make_shared<Life>();
        const std::shared_ptr<Life> life = _life;
        const std::size_t count = _entries.size();
        ++_raising;
        for (std::size_t i = 0; i < count; ++i) {
            Entry& entry = _entries[i];
            if (entry.removed) continue;
            if (entry.owner && !OwnerAlive(entry.owner)) {
                entry.removed = true;
                ++_removedCount;
                continue;
            }
            // In place: the handler may remove itself or clear the event while it runs, which
            // only marks it; nothing moves the list during a raise.
            try {
                entry.handler(args...);
            } catch (const std::exception& error) {
                LogException(std::string("Event handler failed: ") + error.what());
            } catch (...) {
                LogException("Event handler failed");
            }
            if (!life->alive) return;
        }
        if (--_raising > 0) return;
        if (!_added.empty()) {
            for (Entry& added : _added) {
                if (added.removed) continue;
                _entries.push_back(std::move(added));
            }
            _added.clear();
        }
        Compact();
    }
    void RaiseOnce(Args... args) {
        if (!_life) _life = std::make_shared<Life>();
        const std::shared_ptr<Life> life = _life;
        Raise(args...);
        if (life->alive) Clear();
    }
    void operator()(Args... args) { Raise(args...); }

private:
    struct Entry {
        std::uint64_t id;
        ObjectId owner;
        Handler handler;
        bool removed = false;
    };
    // Outlives the event while a raise runs.
    struct Life {
        bool alive = true;
        std::vector<Entry> orphans;
    };

    EventToken AddEntry(Handler handler, ObjectId owner) {
        if (!handler) return {};
        const std::uint64_t id = ++_nextId;
        // Appending could move the handler a raise is running.
        (_raising > 0 ? _added : _entries).push_back(Entry{id, owner, std::move(handler)});
        return EventToken{id};
    }
    bool MarkRemoved(std::vector<Entry>& entries, EventToken token) {
        for (Entry& entry : entries) {
            if (entry.id != token.id || entry.removed) continue;
            entry.removed = true;
            if (&entries == &_entries) ++_removedCount;
            return true;
        }
        return false;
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
    std::vector<Entry> _added;  // added during a raise
    // Made by the first raise: most events are never raised, and an event costs no allocation
    // until then.
    std::shared_ptr<Life> _life;
    std::uint64_t _nextId = 0;
    std::size_t _removedCount = 0;
    int _raising = 0;
};

}  // namespace engine
