// The numbers on the labels: written as printf's %.7g and %.2f write them, -0 shown as 0.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "core/number_format.h"

namespace {

std::string Printf(const char* format, double v) {
    // The longest text is the largest double in %.2f: 309 digits, the point and two decimals, so
    // 312 characters and the closing null. snprintf would cut a longer text, not write past the
    // buffer.
    char buf[512];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// printf is the reference for the listed and the random values. Many of the listed ones are
// delicate to round: 0.125 is an exact tie, whereas 2.675 is held slightly too low and gives 2.67.
TEST(NumberFormat, LabelsReadAsPrintfWritesThem) {
    std::vector<double> values = {0.0,     1.0,      -1.0,     0.5,      0.125,     0.005,     0.015,   0.025,
                                  1.005,   2.675,    -2.675,   1e-7,     1234567.0, 12345678.0, 1e21,   1e300,
                                  -1e300,  0.1 + 0.2, 99.995,  9999999.5, 0.00001234, 3.0 / 7.0, 45.0,  18.25,
                                  std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max()};
    // The fixed seed repeats the same values, so a failure can be reproduced.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> counter(0, 30);
    for (int i = 0; i < 2000; ++i) values.push_back(-static_cast<double>(counter(rng)));  // the fill counter's floats
    std::uniform_real_distribution<double> wide(-12, 12);
    for (int i = 0; i < 2000; ++i) values.push_back(std::pow(10.0, wide(rng)) * (i % 2 ? 1 : -1));
    for (double v : values) {
        std::string g = Printf("%.7g", v), f = Printf("%.2f", v);
        // %.2f also reaches -0.00 from small negatives such as -0.001, not just from -0.
        if (g == "-0") g = "0";
        if (f == "-0.00") f = "0.00";
        ASSERT_EQ(g, game::GeneralNumber(v)) << Printf("%a", v);
        ASSERT_EQ(f, game::TwoDecimals(v)) << Printf("%a", v);
    }
    EXPECT_EQ("0", game::GeneralNumber(-0.0));
    EXPECT_EQ("0.00", game::TwoDecimals(-0.001));
    // Here the functions part from printf, which writes nan and inf, so these two stay out of the
    // compared list.
    EXPECT_EQ("0", game::GeneralNumber(std::nan("")));
    EXPECT_EQ("0.00", game::TwoDecimals(INFINITY));
}

}  // namespace
