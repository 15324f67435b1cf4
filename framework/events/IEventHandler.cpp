/*
 * Takes a handler off the bus as it is destroyed.
 */
#include "framework/events/IEventHandler.h"

#include "framework/events/EventsManager.h"

IEventHandler::~IEventHandler() { EventsManager::ForgetDestroyed(this); }
