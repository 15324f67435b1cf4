#pragma once
// Calling out to each element of a list the caller owns, where any call may change the list or
// destroy the caller: the walk goes over a copy (the list may grow or shrink under it), skips
// elements that died before their turn, and stops as soon as the owner is gone, since the rest
// of the walk would read a freed object. Main thread only, like every Ref.
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// `call(element)` for each live element of a copy of `list`, while `owner` lives. False when
// the owner died during the walk (the caller must return at once, touching no member).
template <class Owner, class T, class Call>
bool ForEachWhileAlive(const Owner* owner, const std::vector<Ref<T>>& list, Call&& call) {
    const Ref<Owner> self(const_cast<Owner*>(owner));
    const std::vector<Ref<T>> copy = list;
    for (const Ref<T>& element : copy) {
        if (T* live = element.Get()) call(*live);
        if (!self) return false;
    }
    return true;
}

}  // namespace engine
