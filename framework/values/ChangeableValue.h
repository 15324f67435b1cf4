#pragma once
// A value that announces its changes. Until the first write it reads as T's zero value; the
// first write always announces, later writes only when the value differs (T's ==).
#include <optional>
#include <utility>

#include "engine/core/Event.h"

template <class T>
class ChangeableValue {
public:
    engine::Event<> OnValueChangedEvent;

    T Value() const { return _value ? *_value : T{}; }
    void SetValue(T value) {
        if (_value && *_value == value) return;
        _value = std::move(value);
        OnValueChangedEvent.Raise();
    }

private:
    std::optional<T> _value;
};
