#pragma once
// The system's own class name of a singleton type: the registered engine class name when the
// type has one, else the name it declares with `static constexpr const char* ClassName`.
#include <string>
#include <typeinfo>

#include "engine/core/ClassInfo.h"

template <class T>
std::string SingletonName() {
    if constexpr (engine::HasStaticClass<T>) {
        return T::StaticClass().Name();
    } else if constexpr (requires { T::ClassName; }) {
        return T::ClassName;
    } else {
        return typeid(T).name();
    }
}
