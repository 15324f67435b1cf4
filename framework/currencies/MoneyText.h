#pragma once
// Money amounts as text in the one fixed culture of the game: the shortest digits that read
// back to the same float, written out in plain decimal notation (never an exponent, never a
// group separator, "." as the decimal point), so 1e7 is "10000000", 1e20 is
// "100000000000000000000" and 0.1 is "0.1". Reward ids and analytics values are built from
// this text, so it must not change with the process locale or the size of the number.
// Negative zero is "0"; NaN and infinities keep the invariant names ("NaN", "Infinity").
#include <string>

std::string MoneyText(float value);
