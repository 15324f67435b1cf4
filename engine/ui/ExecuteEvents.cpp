/*
 * Each function passes the event to Execute with the matching handler interface and turns the
 * number of handlers called into a yes or no; false means no active and enabled component took it.
 */
#include "engine/ui/ExecuteEvents.h"

namespace engine {

bool ExecuteEvents::PointerDown(GameObject& target, const PointerEventData& eventData) {
    return Execute<IPointerDownHandler>(target, [&](IPointerDownHandler& h) { h.OnPointerDown(eventData); }) > 0;
}

bool ExecuteEvents::PointerUp(GameObject& target, const PointerEventData& eventData) {
    return Execute<IPointerUpHandler>(target, [&](IPointerUpHandler& h) { h.OnPointerUp(eventData); }) > 0;
}

bool ExecuteEvents::PointerClick(GameObject& target, const PointerEventData& eventData) {
    return Execute<IPointerClickHandler>(target, [&](IPointerClickHandler& h) { h.OnPointerClick(eventData); }) > 0;
}

}  // namespace engine
