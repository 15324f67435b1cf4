#pragma once
// Colour keys: each channel x 255 rounded up to a whole number, so colours that differ by less
// than one step of an 8-bit channel share a key.
#include <cstdint>
#include <string>

#include "engine/math/Color.h"

class ColorUtils {
public:
    // "r_g_b_a" of the channel numbers.
    static std::string Hash(const engine::Color& color);
    // The four channel numbers written one after another, read as a number. Computed in 64
    // bits, since white already gives 255255255255; a negative channel or a result beyond 64
    // bits has no such number: 0 with an error line.
    static std::uint64_t HashInt(const engine::Color& color);
    // The value rounded up to a whole number.
    static int ToHashValue(float value);
};
