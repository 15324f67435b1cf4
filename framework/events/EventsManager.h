#pragma once
// The string-keyed event bus. Subscribe appends (the same handler may be subscribed twice);
// Unsubscribe removes the first subscription of that handler under that key. Send calls a copy
// of the key's list in subscription order, then drops the one-shot subscriptions that were in
// that copy: one that a handler adds during the pass waits for the next Send. Handlers are raw
// pointers; a destroyed handler leaves the bus by itself (see IEventHandler.h). Main thread
// only; a handler that throws is logged and the pass goes on.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "framework/events/IEventHandler.h"
#include "framework/singletons/Singleton.h"

struct EventHandlerInfo {
    IEventHandler* Handler = nullptr;
    bool ShouldAutoUnsubscribe = false;
};

class EventsManager : public Singleton<EventsManager> {
public:
    static constexpr const char* ClassName = "EventsManager";

    void Subscribe(const std::string& key, IEventHandler* eventHandler, bool shouldAutoUnsubscribe = false);
    void Unsubscribe(const std::string& key, IEventHandler* eventHandler);
    void Send(const std::string& key, const EventParameters& pars = {});
    // Subscriptions under the key (for tests and diagnostics).
    std::size_t SubscriberCount(const std::string& key) const;

    // Called by ~IEventHandler: drops every subscription of the handler and skips it in running
    // passes. Does nothing when no bus exists or the runtime is going away.
    static void ForgetDestroyed(const IEventHandler* eventHandler);

private:
    struct Subscription {
        EventHandlerInfo info;
        // Ids grow with every Subscribe, so the subscriptions of a key that were in a pass's copy
        // are exactly those whose id is at most the counter's value when the copy was taken.
        std::uint64_t id = 0;
    };
    using SubscriptionList = std::vector<Subscription>;

    void Forget(const IEventHandler* eventHandler);

    std::map<std::string, SubscriptionList, std::less<>> _handlersDictionary;
    // The copies of running passes, one per nesting depth, kept to spare an allocation per Send.
    // A deque, so a nested Send growing it leaves the outer copies where they are.
    std::deque<SubscriptionList> _passes;
    std::size_t _depth = 0;
    std::uint64_t _lastId = 0;
};
