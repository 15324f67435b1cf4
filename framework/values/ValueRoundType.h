#pragma once
// How a float becomes a whole number (MathUtils::RoundToInt). Stored in content as its
// number, so the values never change.
enum class ValueRoundType {
    Round = 0,      // nearest, ties to the even neighbour
    RoundUp = 1,    // ceiling
    RoundDown = 2,  // floor
};
