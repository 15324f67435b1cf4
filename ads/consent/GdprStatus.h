#pragma once
// Whether an ad network (or a consent status strategy) wants the privacy popup shown.
enum class GdprStatus : int {
    None = 0,
    ShowPopup = 1,
};
