/*
 * Builds sounds in plain float buffers: seeded noise, second-order filters, oscillators and
 * envelopes supply the samples, and the adding functions mix decaying or steady sines into what a
 * buffer already holds. Filters and oscillators carry state from call to call, so they are stepped
 * once per frame, in time order, while envelopes depend on time alone. The last steps take a whole
 * buffer: fade its edges or join its end to its start, then scale it to a peak.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace rs::synth {

int Frames(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// SplitMix64: the state steps by an odd constant and the mixing hides that regularity, so a seed
// yields the same sequence on every run.
uint64_t Noise::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Noise::Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

float Noise::White() { return static_cast<float>(Uniform() * 2.0 - 1.0); }

Biquad Biquad::FromCoeffs(double b0, double b1, double b2, double a0, double a1, double a2) {
    Biquad f;
    f.b0_ = b0 / a0;
    f.b1_ = b1 / a0;
    f.b2_ = b2 / a0;
    f.a1_ = a1 / a0;
    f.a2_ = a2 / a0;
    return f;
}

// Sets the coefficients and leaves z1_ and z2_ alone, so a running filter can be swept. The clamp
// keeps `hz` below half the sample rate; the gain at the centre is 1 whatever `q` is.
void Biquad::TuneBandPass(double hz, double q) {
    const double w = kTwoPi * std::clamp(hz, 10.0, kRate * 0.45) / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    b0_ = alpha / a0;
    b1_ = 0.0;
    b2_ = -alpha / a0;
    a1_ = -2.0 * std::cos(w) / a0;
    a2_ = (1.0 - alpha) / a0;
}

Biquad Biquad::LowPass(double hz, double q) {
    const double w = kTwoPi * std::clamp(hz, 10.0, kRate * 0.45) / kRate;
    const double alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
    return FromCoeffs((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::HighPass(double hz, double q) {
    const double w = kTwoPi * std::clamp(hz, 10.0, kRate * 0.45) / kRate;
    const double alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
    return FromCoeffs((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::BandPass(double hz, double q) {
    Biquad f;
    f.TuneBandPass(hz, q);
    return f;
}

float Biquad::Process(float x) {
    // Transposed direct form II.
    const double y = b0_ * x + z1_;
    // Needs the old z2_, so it must come before the next line replaces it.
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return static_cast<float>(y);
}

float Oscillator::Next(double hz) {
    const float s = static_cast<float>(std::sin(phase_));
    phase_ = std::fmod(phase_ + kTwoPi * hz / kRate, kTwoPi);
    return s;
}

float AttackDecay(double t, double attack, double decay) {
    if (t < 0) return 0.0f;
    if (t < attack) return static_cast<float>(0.5 - 0.5 * std::cos(kPi * t / attack));
    return static_cast<float>(std::exp(-(t - attack) / decay));
}

float Window(double t, double length, double in, double out) {
    if (t <= 0 || t >= length) return 0.0f;
    double g = 1.0;
    if (t < in) g = 0.5 - 0.5 * std::cos(kPi * t / in);
    // Where the two ramps overlap the lower one wins, so a window shorter than both stays
    // continuous and peaks below 1.
    if (t > length - out) g = std::min(g, 0.5 - 0.5 * std::cos(kPi * (length - t) / out));
    return static_cast<float>(g);
}

namespace {
// A unit phasor turned by `hz` each frame: sin and cos without a call per sample.
struct Phasor {
    Phasor(double hz, double phase) : re(std::cos(phase)), im(std::sin(phase)), wr(std::cos(kTwoPi * hz / kRate)),
                                      wi(std::sin(kTwoPi * hz / kRate)) {}
    double Next() {
        const double s = im;
        // Held aside because the next line still needs the old `re`.
        const double r = re * wr - im * wi;
        im = re * wi + im * wr;
        re = r;
        return s;
    }
    double re, im, wr, wi;
};
}  // namespace

void AddPartial(std::vector<float>& mono, double start, double hz, float amp, double attack, double decay) {
    const int first = std::max(0, Frames(start));
    // Stop once the partial has decayed below -100 dB.
    const int last = std::min(static_cast<int>(mono.size()), Frames(start + attack + decay * 11.5));
    const int attackEnd = std::min(last, Frames(start + attack));
    // `start` may fall between frames, so the phase makes up for the rounding: the sine crosses
    // zero at `start` itself, not at the nearest frame.
    Phasor p(hz, kTwoPi * hz * (first / kRate - start));
    int i = first;
    for (; i < attackEnd; ++i) mono[i] += amp * AttackDecay(i / kRate - start, attack, decay) * static_cast<float>(p.Next());
    double env = amp * AttackDecay(i / kRate - start, attack, decay);
    const double fall = std::exp(-1.0 / (decay * kRate));
    for (; i < last; ++i, env *= fall) mono[i] += static_cast<float>(env * p.Next());
}

void AddSine(std::vector<float>& mono, double hz, float amp, double phase) {
    Phasor p(hz, phase);
    for (float& s : mono) s += static_cast<float>(amp * p.Next());
}

void FadeEdges(std::vector<float>& samples, int channels, double inSeconds, double outSeconds) {
    const int frames = static_cast<int>(samples.size()) / channels;
    const int in = std::min(frames, Frames(inSeconds)), out = std::min(frames, Frames(outSeconds));
    for (int i = 0; i < in; ++i) {
        const float g = static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / in));
        for (int c = 0; c < channels; ++c) samples[i * channels + c] *= g;
    }
    for (int i = 0; i < out; ++i) {
        const float g = static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / out));
        for (int c = 0; c < channels; ++c) samples[(frames - 1 - i) * channels + c] *= g;
    }
}

void Normalize(std::vector<float>& samples, float peak) {
    float m = 0.0f;
    for (float s : samples) m = std::max(m, std::fabs(s));
    // A silent or empty buffer is left as it is, which avoids dividing by zero.
    if (m <= 0.0f) return;
    const float k = peak / m;
    for (float& s : samples) s *= k;
}

// `samples` must hold at least frames + overlap frames, and `overlap` must not exceed `frames`.
std::vector<float> CrossfadeLoop(const std::vector<float>& samples, int channels, int frames, int overlap) {
    std::vector<float> out(samples.begin(), samples.begin() + static_cast<long>(frames) * channels);
    for (int i = 0; i < overlap; ++i) {
        // The head fades in while the sound that followed the end fades out.
        const double a = (i + 0.5) / overlap;
        // The squares of the two gains sum to 1, which keeps the loudness of unrelated noise
        // steady across the fade; halfway, both are about 0.71.
        const float in = static_cast<float>(std::sin(0.5 * kPi * a));
        const float fade = static_cast<float>(std::cos(0.5 * kPi * a));
        for (int c = 0; c < channels; ++c) {
            const size_t k = static_cast<size_t>(i) * channels + c;
            // At i = 0 this is nearly all samples[frames], the frame that followed the last one
            // kept, so the loop's end runs on into its start.
            out[k] = samples[k] * in + samples[(static_cast<size_t>(frames) + i) * channels + c] * fade;
        }
    }
    return out;
}

}  // namespace rs::synth
