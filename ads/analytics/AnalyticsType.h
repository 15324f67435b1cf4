#pragma once
// The analytics adapters as bits: a sender names the adapters it means with a mask, and an
// event goes to every configured adapter whose bit is in it. CustomEvents is the mask of the
// game's own events (product analytics and attribution).
enum class AnalyticsType : int {
    None = 0,
    Editor = 1,
    Appmetrica = 2,
    Firebase = 4,
    Appsflyer = 8,
    Facebook = 16,
    CustomEvents = 10,
    All = -1,
};

constexpr AnalyticsType operator|(AnalyticsType a, AnalyticsType b) {
    return static_cast<AnalyticsType>(static_cast<int>(a) | static_cast<int>(b));
}

constexpr bool SharesBit(AnalyticsType a, AnalyticsType b) { return (static_cast<int>(a) & static_cast<int>(b)) != 0; }
