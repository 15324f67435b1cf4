/*
 * Keeps a list of subscriptions per key and delivers a sent key to a copy of its list, so handlers
 * may subscribe, unsubscribe or send again meanwhile. Each nested Send works on its own entry of
 * _passes, chosen by _depth. Afterwards the subscription ids tell which one-shot entries belonged
 * to the copy.
 */
#include "framework/events/EventsManager.h"

#include <algorithm>
#include <exception>

#include "engine/log/Log.h"
#include "engine/core/Runtime.h"

void EventsManager::Subscribe(const std::string& key, IEventHandler* eventHandler, bool shouldAutoUnsubscribe) {
    if (eventHandler == nullptr) {
        engine::LogError("EventsManager.Subscribe: no handler given for the key '" + key + "'");
        return;
    }
    _handlersDictionary[key].push_back(Subscription{EventHandlerInfo{eventHandler, shouldAutoUnsubscribe}, ++_lastId});
}

void EventsManager::Unsubscribe(const std::string& key, IEventHandler* eventHandler) {
    const auto found = _handlersDictionary.find(key);
    if (found == _handlersDictionary.end()) return;
    SubscriptionList& list = found->second;
    const auto it = std::find_if(list.begin(), list.end(),
                                 [eventHandler](const Subscription& s) { return s.info.Handler == eventHandler; });
    if (it != list.end()) list.erase(it);
}

void EventsManager::Send(const std::string& key, const EventParameters& pars) {
    const auto found = _handlersDictionary.find(key);
    if (found == _handlersDictionary.end()) return;

    // With ids 1 to 3 given out this is 3; a one-shot subscribed during the pass gets 4 and so
    // survives the erase at the end.
    const std::uint64_t lastIdOfCopy = _lastId;
    if (_passes.size() <= _depth) _passes.emplace_back();
    const std::size_t depth = _depth++;
    // Unsubscribe changes the list but not this copy, so a live handler unsubscribed during the
    // pass is still called in it.
    _passes[depth] = found->second;

    bool hasOneShot = false;
    const std::size_t count = _passes[depth].size();
    for (std::size_t i = 0; i < count; ++i) {
        // Read afresh each time: a handler destroyed by an earlier one has been cleared here.
        const EventHandlerInfo info = _passes[depth][i].info;
        hasOneShot = hasOneShot || info.ShouldAutoUnsubscribe;
        if (info.Handler == nullptr) continue;
        // Catching inside the loop also keeps _depth right: an exception that left Send here would
        // skip the decrement below.
        try {
            info.Handler->OnEvent(key, pars);
        } catch (const std::exception& error) {
            engine::LogException("EventsManager: a handler of '" + key + "' failed: " + error.what());
        } catch (...) {
            engine::LogException("EventsManager: a handler of '" + key + "' failed");
        }
    }
    _passes[depth].clear();
    --_depth;
    if (!hasOneShot) return;

    // Handlers may have changed the dictionary during the pass: look the list up again.
    const auto current = _handlersDictionary.find(key);
    if (current == _handlersDictionary.end()) return;
    std::erase_if(current->second, [lastIdOfCopy](const Subscription& s) {
        return s.info.ShouldAutoUnsubscribe && s.id <= lastIdOfCopy;
    });
}

std::size_t EventsManager::SubscriberCount(const std::string& key) const {
    const auto found = _handlersDictionary.find(key);
    return found == _handlersDictionary.end() ? 0 : found->second.size();
}

void EventsManager::ForgetDestroyed(const IEventHandler* eventHandler) {
    engine::Runtime* runtime = engine::Runtime::TryCurrent();
    // Reached from a destructor, perhaps with no runtime left, so the runtime is checked before
    // the bus is asked for.
    if (runtime == nullptr || runtime->IsTearingDown() || !HasInstance()) return;
    Instance().Forget(eventHandler);
}

void EventsManager::Forget(const IEventHandler* eventHandler) {
    for (auto& [key, list] : _handlersDictionary)
        std::erase_if(list, [eventHandler](const Subscription& s) { return s.info.Handler == eventHandler; });
    // Nulled rather than erased, because running passes walk these copies by index up to a count
    // taken at their start.
    for (std::size_t depth = 0; depth < _depth; ++depth)
        for (Subscription& subscription : _passes[depth])
            if (subscription.info.Handler == eventHandler) subscription.info.Handler = nullptr;
}
