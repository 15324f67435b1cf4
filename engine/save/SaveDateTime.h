#pragma once
// A local date-time as the save files keep it: 100-nanosecond ticks counted from midnight of
// 1 January of year 1, with no time-zone offset attached (the value always means local time).
// Only storage lives here; calendar arithmetic belongs to the date-time helpers.
#include <compare>
#include <cstdint>

namespace engine {

struct SaveDateTime {
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    // Last tick of 31 December 9999; stored values beyond it are treated as malformed.
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

    std::int64_t ticks = 0;

    static constexpr SaveDateTime MinValue() { return SaveDateTime{0}; }
    static constexpr SaveDateTime MaxValue() { return SaveDateTime{MaxTicks}; }

    friend constexpr bool operator==(SaveDateTime, SaveDateTime) = default;
    friend constexpr auto operator<=>(SaveDateTime, SaveDateTime) = default;
};

}  // namespace engine
