/*
 * Registers the abstract base of components that receive bus keys.
 */
#include "framework/events/EventHandlerBase.h"

ENGINE_REGISTER(EventHandlerBase);
