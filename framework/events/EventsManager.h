#pragma once
// The string-keyed event bus. Subscribe appends (the same handler may be subscribed twice);
// Unsubscribe removes the first subscription of that handler under that key. Send calls a copy
// of the key's list in subscription order, then drops the one-shot subscriptions that were in
// that copy. Handlers are raw pointers: a handler must unsubscribe before it is destroyed.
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

private:
    std::map<std::string, std::vector<EventHandlerInfo>, std::less<>> _handlersDictionary;
};
