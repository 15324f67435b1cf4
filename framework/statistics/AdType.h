#pragma once
// The kind of an ad; the numbers are stored in the save file ("last_ad_type").
enum class AdType : int {
    None = 0,
    Interstitial = 1,
    Rewarded = 2,
    Banner = 3,
};
