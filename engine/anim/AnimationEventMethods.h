#pragma once
// Method-style animation events for a receiver component: it registers one handler per
// function name ("OnAttack", "OnClose") and answers its OnAnimationEvent with Dispatch. The
// table belongs to the component, so handlers that capture it die with it; a handler may
// destroy the component (dispatch touches nothing of the table after the call).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationEvent.h"

namespace engine {

class AnimationEventMethods {
public:
    using Handler = std::function<void(const AnimationEvent&)>;

    // A second handler for a name replaces the first.
    void Add(std::string functionName, Handler handler);
    void Remove(std::string_view functionName);
    bool Has(std::string_view functionName) const;
    // Calls the handler of the event's function name; false when there is none.
    bool Dispatch(const AnimationEvent& animationEvent) const;

private:
    struct Entry {
        std::string functionName;
        Handler handler;
    };
    std::vector<Entry> _entries;
};

}  // namespace engine
