#pragma once
// A component that receives bus keys. It subscribes itself where its subclass decides; being an
// IEventHandler, it leaves the bus when it is destroyed.
#include "engine/core/Component.h"
#include "framework/events/IEventHandler.h"

class EventHandlerBase : public engine::Behaviour, public IEventHandler {
    ENGINE_CLASS(EventHandlerBase, engine::Behaviour)

public:
    void OnEvent(const std::string& eventKey, const EventParameters& pars) override = 0;
};
