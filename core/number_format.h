#pragma once
// Number texts as the interface shows them.
#include <string>

namespace game {
// The shortest general form: 17 -> "17", 2.5 -> "2.5", 12.3456789 -> "12.34568" (7 significant
// digits, no trailing zeros), never "-0".
std::string GeneralNumber(double value);
// Two fixed decimals: 0 -> "0.00".
std::string TwoDecimals(double value);
}  // namespace game
