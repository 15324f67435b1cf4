#pragma once
// One paid ad impression, as the ad network adapter reports it to analytics.
#include <string>

struct AnalyticsAdRevenueInfo {
    std::string AdUnitIdentifier;
    std::string Currency;
    std::string NetworkName;
    double Value = 0;
    std::string Location;
    std::string Placement;

    // The log form: one coloured line per field, value in invariant digits.
    std::string ToString() const;

    friend bool operator==(const AnalyticsAdRevenueInfo&, const AnalyticsAdRevenueInfo&) = default;
};
