#pragma once
// The display text of any value, for joined lists and pairs: numbers, strings and bools as
// engine::Format writes them, types with a ToString() member through it, anything else as
// its type name.
#include <concepts>
#include <string>

#include "engine/core/ClassInfo.h"
#include "engine/text/TextFormat.h"

template <class V>
std::string ValueText(const V& value) {
    if constexpr (std::constructible_from<engine::FormatArg, const V&>) {
        return engine::Format("{0}", value);
    } else if constexpr (requires { { value.ToString() } -> std::convertible_to<std::string>; }) {
        return value.ToString();
    } else {
        return engine::TypeName<V>();
    }
}
