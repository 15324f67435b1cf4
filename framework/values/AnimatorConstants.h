#pragma once
// Trigger names shared by the interface animators, set by the show and hide
// animations of screens and popups.
#include <string>

class AnimatorConstants {
public:
    inline static const std::string SHOW_KEY = "Show";
    inline static const std::string HIDE_KEY = "Hide";
};
