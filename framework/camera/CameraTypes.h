#pragma once
// The preset types of the camera controller that code switches to by name. Content presets
// carry these texts in `CameraInfo::Type`; comparison is exact.
#include <string_view>

struct CameraTypes {
    static constexpr std::string_view Empty = "";
    static constexpr std::string_view DefaultCamera = "Default";
    static constexpr std::string_view PlayerKilled = "PlayerKilledCamera";
    static constexpr std::string_view ShopCharacter = "ShopCharacter";
    static constexpr std::string_view ShopWeapon = "ShopWeapon";
};
