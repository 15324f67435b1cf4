/*
 * Keeps a small table of handlers by function name and runs the one that matches an event. Add
 * replaces in place, so a name has at most one entry and Dispatch can stop at the first match.
 */
#include "engine/anim/AnimationEventMethods.h"

#include <algorithm>

namespace engine {

void AnimationEventMethods::Add(std::string functionName, Handler handler) {
    for (Entry& entry : _entries) {
        if (entry.functionName != functionName) continue;
        entry.handler = std::move(handler);
        return;
    }
    _entries.push_back(Entry{std::move(functionName), std::move(handler)});
}

void AnimationEventMethods::Remove(std::string_view functionName) {
    std::erase_if(_entries, [&](const Entry& entry) { return entry.functionName == functionName; });
}

bool AnimationEventMethods::Has(std::string_view functionName) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](const Entry& entry) { return entry.functionName == functionName; });
}

bool AnimationEventMethods::Dispatch(const AnimationEvent& animationEvent) const {
    for (const Entry& entry : _entries) {
        // An entry with an empty handler counts as no handler here, so Dispatch returns false for
        // it although Has returns true.
        if (entry.functionName != animationEvent.FunctionName || !entry.handler) continue;
        // A copy: the handler may destroy the component that holds this table.
        const Handler handler = entry.handler;
        handler(animationEvent);
        return true;
    }
    return false;
}

}  // namespace engine
