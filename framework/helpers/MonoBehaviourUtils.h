#pragma once
// Small helpers on engine objects shared by the framework. Pure functions of their argument,
// main thread only (they read object names).
#include <string>
#include <string_view>

#include "engine/core/Object.h"

class MonoBehaviourUtils {
public:
    // The name without any "(Clone)" that copies pick up, trimmed of surrounding white space:
    // the key of object pools and the name screens are found by.
    static std::string OriginalName(const engine::Object& target);
    static std::string OriginalName(std::string_view name);
};
