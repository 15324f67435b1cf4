#pragma once
// Event-bus keys of the pointer going down and up, raised by the touch input; listeners
// subscribe by these exact texts.
#include <string>

class EventKeys {
public:
    inline static const std::string CommonGameDown = "Common/Game/Down";
    inline static const std::string CommonGameUp = "Common/Game/Up";
    inline static const std::string GameDown = "Game/Down";
    inline static const std::string GameUp = "Game/Up";
};
