#pragma once
// The game's random numbers: one seeded generator, so a headless run repeats exactly.
#include <cstdint>

namespace rs {

struct Random {
    // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    // Works for descending bounds too: Range(-18, -28) gives -18 down to -27.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [min, max].
    static float Range(float min, float max);
    static float value();  // [0, 1]
    static void InitState(uint32_t seed);
    // The seed every run starts from; Loop::Reset() goes back to it, so a second run in one
    // process (tests, benchmarks) draws the same numbers as the first.
    static constexpr uint32_t kStartSeed = 20261223u;
};

}  // namespace rs
