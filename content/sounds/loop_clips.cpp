// The game's looping sounds, each two seconds long. Every loop has two parts: tones whose
// frequencies are whole multiples of 1/length (so they are exactly periodic), and noise rendered
// past the end and cross-faded into the start. Either way the last frame runs on into the first.
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "content/sounds/clip_recipes.h"
#include "platform/audio/synth.h"

namespace content::recipes {
using namespace rs::synth;
using rs::AudioClip;

namespace {

constexpr double kLoopSeconds = 2.0;
constexpr double kOverlapSeconds = 0.25;
const int kLoopFrames = Frames(kLoopSeconds);
const int kOverlapFrames = Frames(kOverlapSeconds);

double TimeOf(int i) { return i / kRate; }

// A periodic part: sines at whole multiples of 1/length, as {hz, amplitude}.
std::vector<float> Tones(std::initializer_list<std::pair<double, float>> tones) {
    std::vector<float> b(static_cast<size_t>(kLoopFrames), 0.0f);
    for (const auto& [hz, amp] : tones) AddSine(b, hz, amp);
    return b;
}

// A noisy part: fn(t, noise) over length + overlap, made seamless.
template <class Fn>
std::vector<float> Noisy(uint64_t seed, Fn fn) {
    Noise n(seed);
    std::vector<float> b(static_cast<size_t>(kLoopFrames + kOverlapFrames));
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<float>(fn(TimeOf(static_cast<int>(i)), n));
    return CrossfadeLoop(b, 1, kLoopFrames, kOverlapFrames);
}

// Bubbles or drops at random moments: short rising chirps, over length + overlap.
std::vector<float> Bubbles(Noise& n, double perSecond, double loHz, double hiHz, double loDecay, double hiDecay) {
    std::vector<float> b(static_cast<size_t>(kLoopFrames + kOverlapFrames), 0.0f);
    for (double t = n.Range(0, 1.0 / perSecond); t < kLoopSeconds + kOverlapSeconds; t += n.Range(0.2, 1.8) / perSecond) {
        const double f0 = n.Range(loHz, hiHz), decay = n.Range(loDecay, hiDecay);
        const float amp = static_cast<float>(n.Range(0.3, 1.0));
        double phase = 0, env = 1.0;
        const double fall = std::exp(-1.0 / (decay * kRate));
        const int first = Frames(t), last = std::min<int>(static_cast<int>(b.size()), Frames(t + 5 * decay));
        for (int i = first; i < last; ++i, env *= fall) {
            const double u = TimeOf(i) - t;
            phase += kTwoPi * f0 * (1.0 + 0.5 * u / decay) / kRate;  // a bubble's pitch rises as it closes
            const double attack = u < 0.001 ? u / 0.001 : 1.0;
            b[i] += static_cast<float>(amp * attack * env * std::sin(phase));
        }
    }
    return CrossfadeLoop(b, 1, kLoopFrames, kOverlapFrames);
}

AudioClip FinishLoop(const std::string& name, const std::vector<float>& left, const std::vector<float>& right,
                     float peak) {
    AudioClip clip;
    clip.name = name;
    clip.loopable = true;
    clip.channels = 2;
    std::vector<float> both(static_cast<size_t>(kLoopFrames) * 2);
    for (int i = 0; i < kLoopFrames; ++i) {
        both[2 * i] = left[i];
        both[2 * i + 1] = right[i];
    }
    Normalize(both, peak);
    clip.SetSamples(both);
    return clip;
}

std::vector<float> Sum(std::vector<float> a, const std::vector<float>& b, float gain = 1.0f) {
    for (size_t i = 0; i < a.size(); ++i) a[i] += gain * b[i];
    return a;
}

}  // namespace

AudioClip Patrol() {
    // The pump motor (100 Hz and its harmonics), a faint wobbling whine, and the meter's tick.
    auto tone = Tones({{100, 0.30f}, {200, 0.22f}, {300, 0.10f}, {400, 0.06f}, {600, 0.03f}});
    for (int i = 0; i < kLoopFrames; ++i) {
        const double t = TimeOf(i);
        tone[i] += static_cast<float>(0.02 * std::sin(kTwoPi * 1250 * t + 3.0 * std::sin(kTwoPi * 2 * t)));
        const double sinceTick = std::fmod(t, 0.125) - 0.004;  // 16 ticks a loop
        if (sinceTick > 0 && sinceTick < 0.04)
            tone[i] += static_cast<float>(std::exp(-sinceTick / 0.003) * (0.09 * std::sin(kTwoPi * 2900 * sinceTick) +
                                                                          0.05 * std::sin(kTwoPi * 4300 * sinceTick)));
    }
    // Fuel rushing through the hose, gurgling now and then.
    auto flow = [](uint64_t seed) {
        Biquad rush = Biquad::LowPass(900), gurgle = Biquad::BandPass(350, 3), slow = Biquad::LowPass(6);
        return Noisy(seed, [=](double t, Noise& n) mutable {
            const double swell = 0.5 + 0.25 * std::sin(kTwoPi * 1.5 * t) + 0.15 * std::sin(kTwoPi * 3.5 * t + 1.0);
            const double wobble = 0.5 + 6.0 * std::fabs(slow.Process(n.White()));
            return 0.5 * swell * rush.Process(n.White()) + 0.3 * wobble * gurgle.Process(n.White());
        });
    };
    return FinishLoop("patrol", Sum(tone, flow(0x9A71)), Sum(tone, flow(0x9A72)), 0.35f);
}

AudioClip SprayFoam() {
    auto side = [](uint64_t seed) {
        Biquad body = Biquad::BandPass(1200, 0.8), soft = Biquad::LowPass(3000), fizz = Biquad::BandPass(6000, 1.0);
        auto hiss = Noisy(seed, [=](double t, Noise& n) mutable {
            const double pulse = 1.0 + 0.3 * std::sin(kTwoPi * 12 * t);  // the foam pump's stroke
            // Foam crackles: countless tiny bubbles bursting, heard as fine high pops.
            const double pop = n.Uniform() < 0.01 ? n.White() * 3.0 : 0.0;
            return pulse * 0.45 * soft.Process(body.Process(n.White())) + 0.25 * fizz.Process(static_cast<float>(pop));
        });
        Noise n(seed * 31 + 7);
        return Sum(hiss, Bubbles(n, 40, 400, 1300, 0.008, 0.02), 0.4f);
    };
    return FinishLoop("spray_foam", side(0xF0A1), side(0xF0A2), 0.35f);
}

AudioClip SprayWater() {
    // The pump motor: a buzzing 50 Hz with its harmonics, fluttering slightly.
    std::vector<float> motor(static_cast<size_t>(kLoopFrames));
    for (int i = 0; i < kLoopFrames; ++i) {
        const double t = TimeOf(i);
        const double buzz = HarmonicSum(kTwoPi * 50 * t, 10, [](int k) { return 1.0 / k; });
        motor[i] = static_cast<float>(0.12 * buzz * (1.0 + 0.03 * std::sin(kTwoPi * 5 * t)));
    }
    auto side = [&](uint64_t seed) {
        Biquad high = Biquad::HighPass(1800), bright = Biquad::BandPass(5000, 0.5), spatter = Biquad::HighPass(2500);
        auto jet = Noisy(seed, [=](double, Noise& n) mutable {
            const double drop = n.Uniform() < 0.004 ? n.White() * 4.0 : 0.0;  // spatter off the car
            return 0.55 * bright.Process(high.Process(n.White())) + 0.3 * spatter.Process(static_cast<float>(drop));
        });
        return Sum(jet, motor);
    };
    return FinishLoop("spray_water", side(0x3A71), side(0x3A72), 0.35f);
}

AudioClip SprayDryer() {
    // The fan's blades and its motor's whine over the rush of air.
    auto fan = Tones({{225, 0.10f}, {450, 0.06f}});
    for (int i = 0; i < kLoopFrames; ++i) {
        const double t = TimeOf(i);
        fan[i] += static_cast<float>(0.03 * std::sin(kTwoPi * 1800 * t + 0.5 * std::sin(kTwoPi * 1.5 * t)));
    }
    auto side = [&](uint64_t seed) {
        Biquad low = Biquad::BandPass(300, 0.7), wide = Biquad::LowPass(1500);
        auto air = Noisy(seed, [=](double t, Noise& n) mutable {
            const double gust = 1.0 + 0.12 * std::sin(kTwoPi * 0.5 * t) + 0.06 * std::sin(kTwoPi * 1.5 * t);
            return gust * (0.6 * low.Process(n.White()) + 0.25 * wide.Process(n.White()));
        });
        return Sum(air, fan);
    };
    return FinishLoop("spray_dryer", side(0xD171), side(0xD172), 0.35f);
}

}  // namespace content::recipes
