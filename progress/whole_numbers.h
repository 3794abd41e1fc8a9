#pragma once
// Arithmetic on the stored whole numbers (money, points, levels, litres, stock, repaid loan):
// a result beyond the range an int key can hold stops at its end instead of wrapping round, so a
// balance saved at the largest value is not turned into a debt by the next sale.
#include <climits>
#include <cmath>

namespace game {

inline int ClampedInt(long long value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// a + b, a - b and a × b, kept within int.
inline int ClampedSum(int a, int b) { return ClampedInt(static_cast<long long>(a) + b); }
inline int ClampedDifference(int a, int b) { return ClampedInt(static_cast<long long>(a) - b); }
inline int ClampedProduct(int a, int b) { return ClampedInt(static_cast<long long>(a) * b); }

// The whole number at or below `value`, kept within int (not a number gives 0).
inline int ClampedFloor(double value) {
    if (std::isnan(value)) return 0;
    double f = std::floor(value);
    if (f >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (f <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(f);
}

}  // namespace game
