/*
 * Every draw and reseed goes through one function-local Mersenne Twister, built on first use, so
 * each result depends on all the draws made before it.
 */
#include "platform/math/random.h"

#include <random>

namespace rs {
namespace {
std::mt19937& Engine() {
    static std::mt19937 e(Random::kStartSeed);
    return e;
}
}  // namespace

int Random::Range(int a, int b) {
    if (a == b) return a;
    // The distribution includes both ends, hence b - 1: Range(0, 3) yields 0, 1 or 2.
    if (a < b) return std::uniform_int_distribution<int>(a, b - 1)(Engine());
    // Descending bounds: the first is included, the second excluded.
    return std::uniform_int_distribution<int>(b + 1, a)(Engine());
}

float Random::Range(float a, float b) {
    if (b < a) std::swap(a, b);
    return std::uniform_real_distribution<float>(a, b)(Engine());
}

float Random::value() { return Range(0.0f, 1.0f); }

void Random::InitState(uint32_t seed) { Engine().seed(seed); }

}  // namespace rs
