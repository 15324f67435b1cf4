#pragma once
// Anything that receives keys sent on the event bus. Parameters are an untyped list.
// Destroying a handler drops all its subscriptions on the bus, also from a Send that is
// running, so a handler that dies without unsubscribing is never called again.
#include <any>
#include <string>
#include <vector>

using EventParameters = std::vector<std::any>;

class IEventHandler {
public:
    virtual ~IEventHandler();
    virtual void OnEvent(const std::string& eventKey, const EventParameters& pars) = 0;
};
