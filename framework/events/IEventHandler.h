#pragma once
// Anything that receives keys sent on the event bus. Parameters are an untyped list.
#include <any>
#include <string>
#include <vector>

using EventParameters = std::vector<std::any>;

class IEventHandler {
public:
    virtual ~IEventHandler() = default;
    virtual void OnEvent(const std::string& eventKey, const EventParameters& pars) = 0;
};
