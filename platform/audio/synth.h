#pragma once
// Small building blocks for making the game's sounds in code: seeded noise, filters, envelopes
// and the finishing steps (edge fades, level, seamless loops). Everything is deterministic: the
// same seed gives the same samples on every run and machine.
#include <cmath>
#include <cstdint>
#include <vector>

namespace rs::synth {

inline constexpr double kRate = 48000.0;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

// Frames in `seconds` at kRate.
int Frames(double seconds);

// Seeded white noise (splitmix64), uniform in [-1, 1).
class Noise {
public:
    explicit Noise(uint64_t seed) : state_(seed) {}
    float White();
    // Uniform in [0, 1).
    double Uniform();
    // Uniform in [lo, hi).
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

private:
    uint64_t Next();
    uint64_t state_;
};

// Second-order filter (the usual audio cookbook shapes); the band-pass has 0 dB peak gain.
class Biquad {
public:
    static Biquad LowPass(double hz, double q = 0.7071);
    static Biquad HighPass(double hz, double q = 0.7071);
    static Biquad BandPass(double hz, double q);
    float Process(float x);
    // Re-tunes a band-pass in place (for sweeps), keeping its state.
    void TuneBandPass(double hz, double q);

private:
    static Biquad FromCoeffs(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double z1_ = 0, z2_ = 0;
};

// A sine oscillator with a free-running phase, so its frequency may glide without clicks.
class Oscillator {
public:
    float Next(double hz);

private:
    double phase_ = 0;
};

// 0 → 1 over `attack` (raised cosine), then exp(-t / decay) after it.
float AttackDecay(double t, double attack, double decay);
// 0 → 1 over `in`, 1 until `length - out`, then 1 → 0 at `length`; raised-cosine edges.
float Window(double t, double length, double in, double out);
// Adds a decaying sine starting at `start` seconds into a mono buffer.
void AddPartial(std::vector<float>& mono, double start, double hz, float amp, double attack, double decay);
// Adds a steady sine over the whole buffer.
void AddSine(std::vector<float>& mono, double hz, float amp, double phase = 0);
// Sum of amp(k) * sin(k * x) for k = 1..count, by the angle-addition recurrence (one sin and one
// cos for all harmonics).
template <class Amp>
double HarmonicSum(double x, int count, Amp amp);

// Raised-cosine fades at both ends of an interleaved buffer (no click at start or end).
void FadeEdges(std::vector<float>& samples, int channels, double inSeconds, double outSeconds);
// Scales so the largest magnitude equals `peak`.
void Normalize(std::vector<float>& samples, float peak);
// Turns `frames + overlap` frames of noisy sound into `frames` that loop without a seam: the
// sound past the end is cross-faded (equal power) into the start, so the last frame runs on
// into the first exactly as it ran on in the original.
std::vector<float> CrossfadeLoop(const std::vector<float>& samples, int channels, int frames, int overlap);

template <class Amp>
double HarmonicSum(double x, int count, Amp amp) {
    const double c2 = 2.0 * std::cos(x);
    double prev = 0.0, cur = std::sin(x), sum = 0.0;
    for (int k = 1; k <= count; ++k) {
        sum += amp(k) * cur;
        const double next = c2 * cur - prev;
        prev = cur;
        cur = next;
    }
    return sum;
}

}  // namespace rs::synth
