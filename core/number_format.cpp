/*
 * Formats doubles through snprintf, with non-finite input shown as zero and no minus sign on a
 * zero result.
 */
#include "core/number_format.h"

#include <cmath>
#include <cstdio>

namespace game {

std::string GeneralNumber(double value) {
    if (!std::isfinite(value)) return "0";
    if (value == 0.0) value = 0.0;  // folds -0 into 0
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.7g", value);
    std::string s = buf;
    if (s == "-0") s = "0";
    return s;
}

std::string TwoDecimals(double value) {
    if (!std::isfinite(value)) value = 0.0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", value);
    std::string s = buf;
    // A value such as -0.004 rounds to "-0.00", so the sign is removed after formatting.
    if (s == "-0.00") s = "0.00";
    return s;
}

}  // namespace game
