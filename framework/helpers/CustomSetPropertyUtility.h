#pragma once
// Assign-if-changed for property setters that must know whether anything changed (to skip a
// redraw or an event). Each returns true when it assigned. Colours compare channel by channel
// with the engine's approximate float equality; values with their own ==; references by
// identity, a destroyed or empty reference being equal to any other empty one.
#include <utility>

#include "engine/core/Object.h"
#include "engine/math/Color.h"

class CustomSetPropertyUtility {
public:
    static bool SetColor(engine::Color& currentValue, const engine::Color& newValue);

    template <class T>
    static bool SetStruct(T& currentValue, T newValue) {
        if (currentValue == newValue) return false;
        currentValue = std::move(newValue);
        return true;
    }

    template <class T>
    static bool SetClass(engine::Ref<T>& currentValue, engine::Ref<T> newValue) {
        // Ref equality is identity alone; a dead handle is "none" here.
        if (currentValue == newValue || (!currentValue && !newValue)) return false;
        currentValue = newValue;
        return true;
    }
};
