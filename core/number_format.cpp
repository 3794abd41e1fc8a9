#include "core/number_format.h"

#include <charconv>
#include <cmath>

namespace game {

std::string GeneralNumber(double value) {
    if (!std::isfinite(value)) return "0";
    if (value == 0.0) value = 0.0;  // folds -0 into 0
    // to_chars with a precision writes what printf's %.7g writes, in the C locale, for a
    // fraction of its cost (labels are formatted every frame while the fill button is held).
    char buf[64];
    std::string s(buf, std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7).ptr);
    if (s == "-0") s = "0";
    return s;
}

std::string TwoDecimals(double value) {
    if (!std::isfinite(value)) value = 0.0;
    char buf[400];  // as %.2f; room for every digit of the largest double
    std::string s(buf, std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2).ptr);
    if (s == "-0.00") s = "0.00";
    return s;
}

}  // namespace game
