#pragma once
// The finish types of a level result.
#include <string>

class FinishTypes {
public:
    inline static const std::string Default = "Default";
};
