#pragma once
// Where the banner sits on the screen.
enum class CommonBannerHeightLocation : int {
    Bottom = 0,
    Center = 1,
    Top = 2,
};
